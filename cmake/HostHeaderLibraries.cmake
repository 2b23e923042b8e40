# Header-only libraries of the build machine for a cross build: Debian ships
# nlohmann_json for its own system only, and its package would put all of
# /usr/include on the target compiler's path. Its headers are copied into
# the build and found there.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(COPY /usr/include/nlohmann DESTINATION ${host_headers})
file(READ /usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake nlohmann_version)
file(WRITE ${host_headers}/nlohmann_jsonConfigVersion.cmake "${nlohmann_version}")
file(WRITE ${host_headers}/nlohmann_jsonConfig.cmake "
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${host_headers})
endif()
")
set(nlohmann_json_DIR ${host_headers} CACHE PATH "" FORCE)
