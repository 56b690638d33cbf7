# The Debian package: `cpack -G DEB` in the build tree writes vk_<version>_<arch>.deb with everything the
# install rules lay out, under /usr. Its dependencies come from dpkg-shlibdeps on the installed programs and
# modules (the C++ runtime and the C library); the platform layer the package itself ships is resolved in the
# package's own module directory.
set(CPACK_PACKAGE_NAME vk)
set(CPACK_PACKAGE_VENDOR "The vk authors")
set(CPACK_PACKAGE_CONTACT "The vk authors <vk@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plot-file importer: HP-GL and GP-GL to exact vector art")
set(CPACK_PACKAGE_DESCRIPTION
    "plotimport reads the command streams design programs send to cutting plotters (HP-GL with PE and the \
maker's Z commands, GP-GL) the way the plotter's firmware reads them and writes the drawing as SVG or as \
the imported vector document in JSON. The package also holds the static library vk, its headers and its \
CMake package.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/src/host)
# The Inkscape input extensions it ships are of use only with Inkscape, which plotimport itself never needs.
if(EXISTS ${PROJECT_SOURCE_DIR}/inkscape/CMakeLists.txt)
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS inkscape)
endif()
include(CPack)
