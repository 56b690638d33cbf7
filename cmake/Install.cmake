# The installed layout, a Unix program and library:
#   bin/plotimport                 the command-line program
#   lib/vk/                        the import module, its resource file and the shared platform layer both
#                                  load; plotimport finds them relative to its own location
#   lib/libvk.a, include/vk/       the library and its exported headers
#   lib/cmake/vk/                  the CMake package: find_package(vk CONFIG) gives the target vk::vk
#   share/man/man1/plotimport.1    the manual page
#   share/doc/vk/                  LICENSE and README.md
include(CMakePackageConfigHelpers)

set(VK_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/vk)
set(VK_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/vk)

install(TARGETS vk EXPORT vkTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/vk DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        FILES_MATCHING PATTERN "*.h")
install(EXPORT vkTargets NAMESPACE vk:: DESTINATION ${VK_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/vkConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/vkConfig.cmake INSTALL_DESTINATION ${VK_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/vkConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/vkConfig.cmake ${PROJECT_BINARY_DIR}/vkConfigVersion.cmake
        DESTINATION ${VK_INSTALL_CMAKEDIR})

if(TARGET vkplotimport)
  # The module finds the platform layer beside itself.
  set_target_properties(vkplotimport PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS vkplotimport vkplatform LIBRARY DESTINATION ${VK_INSTALL_MODULEDIR})
  get_target_property(vk_module_resources vkplotimport VK_RESOURCE_FILE)
  install(FILES ${vk_module_resources} DESTINATION ${VK_INSTALL_MODULEDIR})
endif()

if(TARGET plotimport)
  install(TARGETS plotimport RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  get_target_property(vk_manual_page plotimport VK_MANUAL_PAGE)
  install(FILES ${vk_manual_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
