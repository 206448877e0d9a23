# What an install puts beside the program, and the Debian package made of it (make deb).

# Manual pages and changelogs are installed compressed, without a time stamp in the gzip header,
# so that two builds give the same package.
foreach(page IN ITEMS man/kintaly.1 data/changelog)
  get_filename_component(name ${page} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name}.gz
    COMMAND sh -c "gzip -9nc '${CMAKE_SOURCE_DIR}/${page}' > '${CMAKE_BINARY_DIR}/${name}.gz'"
    DEPENDS ${CMAKE_SOURCE_DIR}/${page} VERBATIM)
  list(APPEND kintaly_compressed ${CMAKE_BINARY_DIR}/${name}.gz)
endforeach()
add_custom_target(kintaly_docs ALL DEPENDS ${kintaly_compressed})

install(FILES ${CMAKE_BINARY_DIR}/kintaly.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES data/bash-completion/kintaly
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES README.md data/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kintaly)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # kintaly_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the dependencies dpkg-shlibdeps finds
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "KINTALY developers <kintaly@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "statistics and listings from a GEDCOM family tree")
set(CPACK_PACKAGE_DESCRIPTION
  "KINTALY reads a family tree saved as a GEDCOM text file and shows, on
an 80 x 25 colour text screen, a file summary, life spans, ages at
marriage, births, marriages and deaths by month, a family list, a name
list, one person's record and a search. Print mode writes any screen as
text for scripts and letters.")
include(CPack)
