# Installation into the freedesktop layout, and a .deb through CPack.
include(GNUInstallDirs)

# Both programs link only system libraries, so installed copies search nothing of their own.
set_target_properties(quibro-rubrica quibro-book PROPERTIES INSTALL_RPATH "")
install(TARGETS quibro-rubrica quibro-book RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(quibro_data ${PROJECT_SOURCE_DIR}/data)
install(FILES ${quibro_data}/quibro-rubrica.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${quibro_data}/it.quibro.rubrica.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${quibro_data}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${quibro_data}/mime/quibro-rubrica.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${quibro_data}/completion/quibro-book DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${quibro_data}/debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quibro-rubrica)

# Manual pages and the changelog go compressed, without a time stamp, as Debian wants them.
function(quibro_gzip source destination)
    get_filename_component(name ${source} NAME)
    set(zipped ${CMAKE_BINARY_DIR}/compressed/${name}.gz)
    add_custom_command(OUTPUT ${zipped}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/compressed
        COMMAND sh -c "gzip -9nc \"$1\" >\"$2\"" gzip ${source} ${zipped}
        DEPENDS ${source} VERBATIM)
    add_custom_target(compressed_${name} ALL DEPENDS ${zipped})
    install(FILES ${zipped} DESTINATION ${destination})
endfunction()
foreach(page quibro-rubrica.1 quibro-book.1)
    configure_file(${quibro_data}/man/${page}.in ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
    quibro_gzip(${CMAKE_BINARY_DIR}/man/${page} ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
quibro_gzip(${quibro_data}/debian/changelog ${CMAKE_INSTALL_DATADIR}/doc/quibro-rubrica)

# The changelog and the AppStream releases name the version the package gets.
file(STRINGS ${quibro_data}/debian/changelog quibro_changelog_top LIMIT_COUNT 1)
file(READ ${quibro_data}/it.quibro.rubrica.metainfo.xml quibro_metainfo)
string(FIND "${quibro_metainfo}" "<release version=\"${PROJECT_VERSION}\"" quibro_release)
if(NOT quibro_changelog_top MATCHES "^quibro-rubrica \\(${PROJECT_VERSION}\\) " OR quibro_release EQUAL -1)
    message(FATAL_ERROR "data/debian/changelog and the metainfo's releases must name version ${PROJECT_VERSION}")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quibro-rubrica)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small, fast address book for one person / rubrica piccola e veloce")
# Lines of at most 80 characters, for an 80-column terminal.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Each address book is a file in the folder the program works in, optionally\n"
    "with a password. Contacts are sorted into groups, searched, mailed, dialled\n"
    "and exchanged with other programs as text files. The companion command\n"
    "quibro-book works on the same books from a terminal.\n"
    "\n"
    "Ogni rubrica è un file nella cartella in cui lavora il programma, con una\n"
    "password a scelta. I contatti si dividono in gruppi, si cercano, si\n"
    "scrivono, si chiamano e si scambiano con altri programmi come file di testo.")
# The project has no domain of its own yet: a placeholder address until it has.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quibro rubrica developers <sviluppo@quibro.example>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://example.org/)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Plug-ins are loaded at run time, so dpkg-shlibdeps cannot see them: libqt6svg6 holds the SVG
# icon engine and image format that draw every picture. The X11 platform plug-in comes with
# libqt6gui6, which the libraries already pull in. qt6-translations-l10n holds Qt's own Italian
# texts (buttons, text box menus, file dialogs). libsecret-1-0, the keyring's library, is loaded
# on first use.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-translations-l10n, libsecret-1-0")
# xdg-open hands mail addresses, telephone numbers and the marquee's page to the desktop.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
include(CPack)
