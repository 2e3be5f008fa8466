#pragma once

// Everything the information windows and the version check name: the product, its version, the
// maker's web addresses and the credits. Kept together so that a new release or a new address is
// one edit.
namespace ProductInfoSettings
{
inline constexpr const char* productName = "Tarnovell";

// Shown in the about window and sent to the update service; the formats publish the same version.
inline constexpr const char* productVersion = "1.0.0";

// The update service answers 202 when a newer version than the one sent exists.
inline constexpr const char* updateEndpoint = "https://www.velor-audio.com/tarnovell_update.php";
inline constexpr const char* homePageUrl = "https://www.velor-audio.com/";

inline constexpr const char* soundDesigner = "Jonas Velor";
inline constexpr const char* uiDesigner = "Mika Arai";
inline constexpr const char* distributors = "VELOR-AUDIO, Kestrel Music Supply";
} // namespace ProductInfoSettings
