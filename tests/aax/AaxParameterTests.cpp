// The parameters a host sees: the processor's four in order, then the master bypass, with names,
// short names, steps, defaults and types; and host changes that reach the processor and come back
// to the host as the processor holds them.

#include "AaxTestSupport.h"

#include <gtest/gtest.h>

TEST (AaxParameters, FiveInOrderWithTheMasterBypassLast)
{
    // One expected parameter, in the order the host reports it; two short names can coincide, as
    // "EnableBottom" and "EnableWarm" both shorten to "Enab" at four characters.
    struct Row
    {
        const char* id;
        const char* name;
        const char* shortName;
        int32_t steps;
        double defaultValue;
        AAX_EParameterType type;
    };

    // Row `i` must be the parameter at host index `i`, so reordering this table changes what both
    // `parameterId (i)` and `GetParameterIndex` must return.
    const Row rows[]{
        {"tnEnableBottom", "EnableBottom", "Enab", 2, 1.0, AAX_eParameterType_Discrete},
        {"tnEnableWarm", "EnableWarm", "Enab", 2, 0.0, AAX_eParameterType_Discrete},
        {"tnBottom", "Bottom", "Bott", 2048, 0.0, AAX_eParameterType_Continuous},
        {"tnWarm", "Warm", "Warm", 2048, 0.0, AAX_eParameterType_Continuous},
        {"MasterBypassID", "Master Bypass", "Mast", 2, 0.0, AAX_eParameterType_Discrete},
    };

    for (const auto channels : {1, 2})
    {
        const auto instance = aaxInstance (channels);
        auto& parameters = instance->parameters();
        // A hard stop, so the loop below never indexes past the five rows when the plug-in reports
        // fewer parameters.
        ASSERT_EQ (instance->numParameters(), 5);

        for (int i = 0; i < 5; ++i)
        {
            const auto& row = rows[i];
            const auto what = std::string (row.id) + ", " + std::to_string (channels) + " channel(s)";
            ASSERT_EQ (instance->parameterId (i), row.id) << "parameter " << i;

            // These starting values differ from every expected value (-1 for the default and the
            // index, false for automatable), so a call that reports success without writing its
            // output still fails the checks below.
            int32_t steps = 0;
            double defaultValue = -1.0;
            AAX_EParameterType type{};
            AAX_CBoolean automatable = false;
            int32_t index = -1;
            EXPECT_EQ (parameters.GetParameterNumberOfSteps (row.id, &steps), AAX_SUCCESS);
            EXPECT_EQ (parameters.GetParameterDefaultNormalizedValue (row.id, &defaultValue), AAX_SUCCESS);
            EXPECT_EQ (parameters.GetParameterType (row.id, &type), AAX_SUCCESS);
            EXPECT_EQ (parameters.GetParameterIsAutomatable (row.id, &automatable), AAX_SUCCESS);
            EXPECT_EQ (parameters.GetParameterIndex (row.id, &index), AAX_SUCCESS);

            EXPECT_EQ (instance->parameterName (row.id), row.name) << what;
            EXPECT_EQ (instance->parameterShortName (row.id, 4), row.shortName) << what;
            EXPECT_EQ (steps, row.steps) << what;
            // An exact comparison holds because every default here is 0.0 or 1.0, which a double
            // stores exactly.
            EXPECT_EQ (defaultValue, row.defaultValue) << what;
            EXPECT_EQ (instance->parameterValue (row.id), row.defaultValue) << what << ": a fresh instance";
            EXPECT_EQ (type, row.type) << what;
            EXPECT_TRUE (automatable) << what;
            EXPECT_EQ (index, i) << what;
        }

        HostString bypassId;
        EXPECT_EQ (parameters.GetMasterBypassParameter (&bypassId), AAX_SUCCESS);
        EXPECT_EQ (bypassId.text, masterBypassId);

        // Compared as sets, so the order of registration and any repeated registration are not
        // checked.
        EXPECT_EQ (instance->traffic().registeredParameters,
                   std::set<std::string> (publishedParameterIds.begin(), publishedParameterIds.end()))
            << "every published parameter is registered with the host's automation";
    }
}

TEST (AaxParameters, HostChangesReachTheProcessorAndComeBackAsItHoldsThem)
{
    // `set` is what the host sends; `held` is what the processor keeps, rounded to the nearest
    // 0.001 for amounts: 0.1234 becomes 0.123 and 0.9996 becomes 1.0.
    struct Case
    {
        const char* what;
        const char* id;
        double set;
        double held;
    };

    // The amounts move on a 0.001 grid; switches keep what they are given, as the processor does.
    const Case cases[]{
        {"Bottom between grid steps", "tnBottom", 0.1234, 0.123},
        {"Warm just below the top", "tnWarm", 0.9996, 1.0},
        {"Warm at a quarter", "tnWarm", 0.25, 0.25},
        {"EnableBottom off", "tnEnableBottom", 0.0, 0.0},
        {"EnableWarm on", "tnEnableWarm", 1.0, 1.0},
        {"master bypass on", "MasterBypassID", 1.0, 1.0},
    };

    // One instance serves every case, so earlier cases leave their values set; each case reads
    // back only its own id.
    const auto instance = aaxInstance (2);

    for (const auto& c : cases)
    {
        // Clears earlier traffic, so the first answered request below is the one caused by this
        // set.
        instance->forgetTraffic();
        instance->setParameter (c.id, c.set);

        EXPECT_NEAR (instance->parameterValue (c.id), c.held, 1e-7) << c.what;
        // Stops the case before `front()` is called on an empty list.
        ASSERT_FALSE (instance->traffic().answeredRequests.empty()) << c.what << ": the plug-in asks the host";
        EXPECT_EQ (instance->traffic().answeredRequests.front().first, c.id) << c.what;
        EXPECT_NEAR (instance->traffic().currentValues.at (c.id), c.set, 1e-7) << c.what << ": the host's view";
    }
}
