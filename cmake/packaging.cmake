# Installation into the freedesktop layout, and a .deb through CPack.
include(GNUInstallDirs)

# Both programs link only system libraries, so installed copies search nothing of their own.
set_target_properties(quibro-rubrica quibro-book PROPERTIES INSTALL_RPATH "")
install(TARGETS quibro-rubrica quibro-book RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(quibro_data ${PROJECT_SOURCE_DIR}/data)
install(FILES ${quibro_data}/quibro-rubrica.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${quibro_data}/it.quibro.rubrica.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${quibro_data}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quibro-rubrica)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small, fast address book for one person / rubrica piccola e veloce")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Each address book is a file in the folder the program is started in, optionally with a\n"
    "password. Contacts are sorted into groups, searched, mailed, dialled and exchanged with\n"
    "other programs as text files. The companion command quibro-book works on the same books.\n"
    "\n"
    "Ogni rubrica è un file nella cartella da cui si avvia il programma, con una password a\n"
    "scelta. I contatti si dividono in gruppi, si cercano, si scrivono, si chiamano e si\n"
    "scambiano con altri programmi come file di testo.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quibro rubrica developers")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Plug-ins are loaded at run time, so dpkg-shlibdeps cannot see them: libqt6svg6 holds the SVG
# icon engine and image format that draw every picture. The X11 platform plug-in comes with
# libqt6gui6, which the libraries already pull in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libqt6svg6)
include(CPack)
