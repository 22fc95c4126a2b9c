# The decoder entries (FuzzEntries.h) as one library: linked into every
# libFuzzer target of the fuzz build and into the replay test of the normal
# build, so both run the same code on an input. Included by fuzz/ and by
# tests/fuzz/.

# Every target by name (FuzzEntries.cpp's table holds the same names).
set(ORX_FUZZ_TARGETS project_file upload_takeover clipboard_tags clipboard_screens bmp ini hex_font
    panel_frames panel_services plc_driver sim_requests typed_address function_key)
# Where inputs that once failed are kept, a folder per target.
set(ORX_FUZZ_REGRESSIONS ${CMAKE_SOURCE_DIR}/tests/fixtures/fuzz-regressions)
# The project fixtures the primer maker takes its streams and areas from.
file(GLOB ORX_FUZZ_PROJECTS CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/tests/fixtures/projects/*.oep ${CMAKE_SOURCE_DIR}/tests/fixtures/normalise/*.oep
  ${CMAKE_SOURCE_DIR}/assets/samples/*.OEP)

if(NOT TARGET orx_fuzz_entries)
  find_package(nlohmann_json 3 REQUIRED)
  file(GLOB ORX_FUZZ_ENTRY_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/entries/*.cpp)
  add_library(orx_fuzz_entries STATIC
    ${ORX_FUZZ_ENTRY_SOURCES}
    ${CMAKE_CURRENT_LIST_DIR}/FuzzEntries.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FuzzRender.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FuzzSupport.cpp
    # `info` JSON exactly as orx-cli writes it.
    ${CMAKE_SOURCE_DIR}/src/tools/orx-cli/ProjectJson.cpp
    ${CMAKE_SOURCE_DIR}/src/tools/orx-cli/JsonWriter.cpp)
  target_include_directories(orx_fuzz_entries PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR}/src/tools)
  target_link_libraries(orx_fuzz_entries PUBLIC
    orx_core orx_render orx_panel_sim nlohmann_json::nlohmann_json ${CMAKE_DL_LIBS})
  set_target_properties(orx_fuzz_entries PROPERTIES AUTOMOC OFF)
  orx_warnings(orx_fuzz_entries)
  # The entries load the driver libraries, the sample project and the fonts
  # from beside the program.
  add_dependencies(orx_fuzz_entries orx_assets orx_plc_plugins)

  # Makes the primers that cannot simply be copied (tools/MakePrimers.cpp).
  add_executable(orx_fuzz_primers ${CMAKE_CURRENT_LIST_DIR}/tools/MakePrimers.cpp)
  target_link_libraries(orx_fuzz_primers PRIVATE orx_fuzz_entries)
  # The driver libraries it loads find the sanitizer hooks in the program.
  target_link_options(orx_fuzz_primers PRIVATE -rdynamic)
  orx_warnings(orx_fuzz_primers)
endif()
