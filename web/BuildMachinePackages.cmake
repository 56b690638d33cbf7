# nlohmann-json is headers only, so the build machine's copy serves a WebAssembly build too. Its own package
# file cannot be used there: it names the system include folder, which must not come before the WebAssembly
# C library's. The package is made again here with a folder that holds only the library's headers.
find_path(VK_NLOHMANN_JSON_PARENT nlohmann/json.hpp PATHS /usr/include /usr/local/include
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(vk_json_package ${CMAKE_BINARY_DIR}/build-machine-packages/nlohmann_json)
file(MAKE_DIRECTORY ${vk_json_package}/include)
file(CREATE_LINK ${VK_NLOHMANN_JSON_PARENT}/nlohmann ${vk_json_package}/include/nlohmann SYMBOLIC)
# The version macros are in json.hpp or, since 3.11, in a header of their own.
set(vk_json_version_header ${VK_NLOHMANN_JSON_PARENT}/nlohmann/detail/abi_macros.hpp)
if(NOT EXISTS ${vk_json_version_header})
  set(vk_json_version_header ${VK_NLOHMANN_JSON_PARENT}/nlohmann/json.hpp)
endif()
file(STRINGS ${vk_json_version_header} vk_json_version_lines
     REGEX "#define NLOHMANN_JSON_VERSION_(MAJOR|MINOR|PATCH) [0-9]+")
string(REGEX REPLACE ".*MAJOR ([0-9]+).*MINOR ([0-9]+).*PATCH ([0-9]+).*" "\\1.\\2.\\3" vk_json_version
       "${vk_json_version_lines}")
file(WRITE ${vk_json_package}/nlohmann_jsonConfig.cmake
     "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
     "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
     "  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES\n"
     "    INTERFACE_INCLUDE_DIRECTORIES \"${vk_json_package}/include\")\n"
     "endif()\n")
string(REGEX MATCH "^[0-9]+" vk_json_major "${vk_json_version}")
file(WRITE ${vk_json_package}/nlohmann_jsonConfigVersion.cmake
     "set(PACKAGE_VERSION ${vk_json_version})\n"
     "if(PACKAGE_FIND_VERSION_MAJOR EQUAL ${vk_json_major} AND NOT PACKAGE_VERSION VERSION_LESS PACKAGE_FIND_VERSION)\n"
     "  set(PACKAGE_VERSION_COMPATIBLE TRUE)\n"
     "endif()\n")
set(nlohmann_json_DIR ${vk_json_package} CACHE PATH "nlohmann-json's package folder" FORCE)
