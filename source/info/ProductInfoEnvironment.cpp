/*
 * Serves the system's own environment, or the one replacement that current() prefers while it is
 * set. Scoped replacements nest: each saves the pointer it displaced and puts it back when
 * destroyed.
 */
#include "info/ProductInfoEnvironment.h"

#include "info/DisplayLanguage.h"
#include "info/ProductInfoSettings.h"

namespace
{
const ProductInfoEnvironment systemEnvironment;
const ProductInfoEnvironment* replacementEnvironment = nullptr;
} // namespace

juce::String ProductInfoEnvironment::displayLanguage() const { return systemDisplayLanguage(); }

juce::URL ProductInfoEnvironment::updateEndpoint() const { return juce::URL (ProductInfoSettings::updateEndpoint); }

// An empty File means the system's certificate store.
juce::File ProductInfoEnvironment::certificateAuthorities() const { return {}; }

void ProductInfoEnvironment::openInBrowser (const juce::URL& address) const { address.launchInDefaultBrowser(); }

const ProductInfoEnvironment& ProductInfoEnvironment::current()
{
    return replacementEnvironment != nullptr ? *replacementEnvironment : systemEnvironment;
}

ScopedProductInfoEnvironment::ScopedProductInfoEnvironment (const ProductInfoEnvironment& replacement)
    : previous (replacementEnvironment)
{
    replacementEnvironment = &replacement;
}

// Restores the displaced pointer rather than clearing it, so an outer scope stays in force after
// an inner one ends; scopes must therefore end in the reverse order of their creation.
ScopedProductInfoEnvironment::~ScopedProductInfoEnvironment() { replacementEnvironment = previous; }
