# linkcoder_library(NAME SOURCES...): one of the libraries, as every folder of
# them is made: the target NAME and its alias linkcoder::NAME, installed as
# liblinkcoder-NAME.a with the public headers of NAME/include/linkcoder/, and
# NAME_internals for the tests, fuzzers and benchmarks that look inside.
include(GNUInstallDirs)

function(linkcoder_library name)
  add_library(${name} STATIC ${ARGN})
  add_library(linkcoder::${name} ALIAS ${name})
  set_target_properties(${name} PROPERTIES OUTPUT_NAME linkcoder-${name})
  target_include_directories(${name}
    PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
           $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
    PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_features(${name} PUBLIC cxx_std_20)
  install(TARGETS ${name} EXPORT linkcoderTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(DIRECTORY include/linkcoder DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

  add_library(${name}_internals INTERFACE)
  target_include_directories(${name}_internals INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name}_internals INTERFACE ${name})
endfunction()
