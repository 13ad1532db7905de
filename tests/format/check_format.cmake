# Fails when a C or C++ file of the tree is not laid out as .clang-format says.
# Run as: cmake -DROOT=path/to/tree -DCLANG_FORMAT=path/to/clang-format -P check_format.cmake
# The files are listed when the test runs, so a file added since the configure step counts too.
file(GLOB_RECURSE files LIST_DIRECTORIES false
    "${ROOT}/src/*.cpp" "${ROOT}/src/*.h"
    "${ROOT}/tests/*.cpp" "${ROOT}/tests/*.h"
    "${ROOT}/bench/*.cpp" "${ROOT}/bench/*.h" "${ROOT}/bench/*.c")
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run --Werror ${files}
    RESULT_VARIABLE result ERROR_VARIABLE complaints)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Not as .clang-format says (run clang-format -i on these files):\n${complaints}")
endif()
