# The interface ids and the memory stream, compiled from the interface kit that comes with the
# framework, as they stand: for our Linux host here and for the Windows one (tests/windows/host).

get_target_property(tarnovell_juce_modules_path juce::juce_audio_processors INTERFACE_JUCE_MODULE_PATH)
set(tarnovell_vst3_sdk "${tarnovell_juce_modules_path}/juce_audio_processors/format_types/VST3_SDK")

add_library(tarnovell_vst3_interfaces STATIC
  "${tarnovell_vst3_sdk}/pluginterfaces/base/funknown.cpp"
  "${tarnovell_vst3_sdk}/pluginterfaces/base/coreiids.cpp"
  "${tarnovell_vst3_sdk}/public.sdk/source/vst/vstinitiids.cpp"
  "${tarnovell_vst3_sdk}/public.sdk/source/common/memorystream.cpp")
target_include_directories(tarnovell_vst3_interfaces SYSTEM PUBLIC "${tarnovell_vst3_sdk}")
