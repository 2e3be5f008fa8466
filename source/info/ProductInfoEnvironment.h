#pragma once

#include <juce_core/juce_core.h>

// What the information windows and the version check take from outside the plug-in: the display
// language, the update service's address, the certificate authorities it is trusted through and
// the web browser. The plug-in always uses the system's
// (this class's own implementations); a test may put a subclass in place with
// ScopedProductInfoEnvironment to reach a local server, fix a language or watch the browser.
class ProductInfoEnvironment
{
public:
    virtual ~ProductInfoEnvironment() = default;

    virtual juce::String displayLanguage() const;
    virtual juce::URL updateEndpoint() const;

    // A file of certificate authorities (PEM) that the version check trusts in place of the
    // system's, or none for the system's. Honoured on Linux; other systems always use their own.
    virtual juce::File certificateAuthorities() const;
    virtual void openInBrowser (const juce::URL&) const;

    // The environment in use. Message thread only.
    static const ProductInfoEnvironment& current();
};

// Puts `replacement` in place of the system's environment for its own lifetime. Message thread
// only; editors read the environment when they need it, so each one should outlive the editors it
// is meant for.
class ScopedProductInfoEnvironment
{
public:
    explicit ScopedProductInfoEnvironment (const ProductInfoEnvironment& replacement);
    ~ScopedProductInfoEnvironment();

    ScopedProductInfoEnvironment (const ScopedProductInfoEnvironment&) = delete;
    ScopedProductInfoEnvironment& operator= (const ScopedProductInfoEnvironment&) = delete;

private:
    const ProductInfoEnvironment* const previous;
};
