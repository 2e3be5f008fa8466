# The AAX test host and its checks as source lists, so that the Linux tests (tests/aax) and the
# Windows build of the same checks (tests/windows/host) compile one set of files. Only the source of
# the references differs: the Linux build computes them (AaxReferencesComputed.cpp, with the
# processor and the VST 2 plug-in), the Windows build reads what the Linux run recorded.

set(tarnovell_aax_tests_dir "${CMAKE_CURRENT_LIST_DIR}")

set(tarnovell_aax_test_host_sources SharedLibrary.cpp AaxHostObjects.cpp AaxTestHost.cpp)
set(tarnovell_aax_host_checks
  AaxScanTests.cpp
  AaxParameterTests.cpp
  AaxProcessingTests.cpp
  AaxChunkTests.cpp
  AaxReferenceRecord.cpp)
set(tarnovell_aax_lifetime_checks AaxLifetimeTests.cpp)

foreach(list IN ITEMS tarnovell_aax_test_host_sources tarnovell_aax_host_checks tarnovell_aax_lifetime_checks)
  list(TRANSFORM ${list} PREPEND "${tarnovell_aax_tests_dir}/")
endforeach()
