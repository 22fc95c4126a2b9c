# Included by each NX driver's folder. Builds one driver library into
# Protocols/ as <output>.so; the address logic comes from nx_common.
function(nx_driver_library target output)
  add_library(${target} MODULE ${ARGN} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/NxAddressExports.cpp)
  target_link_libraries(${target} PRIVATE nx_common)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${output}
    LIBRARY_OUTPUT_DIRECTORY ${ORX_PROTOCOLS_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  orx_warnings(${target})
  add_dependencies(orx_plc_plugins ${target})
  # Installed under lib/orx-editor (packaging/CMakeLists.txt).
  set_property(GLOBAL APPEND PROPERTY ORX_DRIVER_LIBRARIES ${target})
endfunction()
