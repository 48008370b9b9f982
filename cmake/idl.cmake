# Wine's IDL compiler: the copy that comes with MinGW-w64 does not find the standard imports.
find_program(WIDL NAMES widl widl-stable REQUIRED)

# Compiles <name>.idl to <name>_i.h and <name>.tlb in the current binary folder, for <target> and its users.
function(target_idl target name)
    set(source "${CMAKE_CURRENT_SOURCE_DIR}/${name}.idl")
    add_custom_command(
        OUTPUT ${name}_i.h ${name}.tlb
        COMMAND "${WIDL}" --win64 -h -o ${name}_i.h "${source}"
        COMMAND "${WIDL}" --win64 -t -o ${name}.tlb "${source}"
        DEPENDS "${source}"
        VERBATIM)
    target_sources(${target} PRIVATE ${name}_i.h ${name}.tlb)
    target_include_directories(${target} SYSTEM PUBLIC "${CMAKE_CURRENT_BINARY_DIR}")
endfunction()

# Compiles a resource script into <target>. The further arguments are the files that the script embeds.
# CMake's own rule would hand windres absolute include paths, which it splits at blanks.
function(target_resources target script)
    set(copies)
    foreach(file IN LISTS script ARGN)
        cmake_path(GET file FILENAME name)
        cmake_path(ABSOLUTE_PATH file)
        set(copy "${CMAKE_CURRENT_BINARY_DIR}/resources/${name}")
        add_custom_command(OUTPUT "${copy}" COMMAND "${CMAKE_COMMAND}" -E copy "${file}" "${copy}"
                           DEPENDS "${file}" VERBATIM)
        list(APPEND copies "${copy}")
    endforeach()
    set(object "${CMAKE_CURRENT_BINARY_DIR}/resources/${target}.obj")
    add_custom_command(
        OUTPUT "${object}"
        COMMAND "${CMAKE_RC_COMPILER}" -O coff ${script} ${target}.obj
        WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/resources"
        DEPENDS ${copies}
        VERBATIM)
    target_sources(${target} PRIVATE "${object}")
endfunction()
