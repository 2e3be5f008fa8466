#pragma once

// The four parameters a test sets, apart from the framework, so that test programs built without
// it (the Windows build of the AAX host's checks) share them.
// Both effects audibly on, so that a fault in how any parameter reaches the engine shows.
struct HarnessSettings
{
    bool enableBottom = true;
    bool enableWarm = true;
    float bottom = 0.6f;
    float warm = 0.4f;
};
