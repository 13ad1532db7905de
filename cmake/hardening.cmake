# The distribution's hardening flags, as Debian builds its own packages: a stack protector,
# fortified string and memory functions, and relocations made read-only and bound at start
# ("-z now"). The build type keeps its own -O and -g, and sources keep their paths (tests find
# their data from them); a Debug build takes none, since fortified functions need optimisation.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(DPKG_BUILDFLAGS)
    set(QUIBRO_HARDENED ON)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get ${kind}
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        list(FILTER flags EXCLUDE REGEX "^-(g|O.*|ffile-prefix-map=.*)$")
        list(TRANSFORM flags PREPEND "$<$<NOT:$<CONFIG:Debug>>:")
        list(TRANSFORM flags APPEND ">")
        if(kind STREQUAL LDFLAGS)
            add_link_options(${flags})
        else()
            add_compile_options(${flags})
        endif()
    endforeach()
endif()
