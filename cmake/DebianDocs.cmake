# What every Debian package carries beside its programs: the manual pages compressed with
# gzip -9n (no name or time in the header, so that a rebuild gives the same bytes), and in
# /usr/share/doc/<package> the copyright file and the compressed changelog.

find_program(VELMORA_GZIP gzip REQUIRED)
set(velmora_gz_dir ${PROJECT_BINARY_DIR}/gz)

# Compresses `source` into ${velmora_gz_dir}/<name>.gz at build time; the path in *result.
function(velmora_gzip source name result)
    set(output ${velmora_gz_dir}/${name}.gz)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${velmora_gz_dir}
        COMMAND ${VELMORA_GZIP} -9nc ${source} > ${output}
        DEPENDS ${source}
        VERBATIM)
    set(${result} ${output} PARENT_SCOPE)
endfunction()

# The manual pages of `component`, given as paths below the source folder.
function(velmora_install_man_pages component)
    set(outputs "")
    foreach(page ${ARGN})
        get_filename_component(name ${page} NAME)
        velmora_gzip(${PROJECT_SOURCE_DIR}/${page} ${name} output)
        list(APPEND outputs ${output})
    endforeach()
    add_custom_target(velmora_man_${component} ALL DEPENDS ${outputs})
    install(FILES ${outputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endfunction()

# The copyright file and changelog of the package `package` (install component `component`).
velmora_gzip(${PROJECT_SOURCE_DIR}/cmake/debian/changelog changelog velmora_changelog_gz)
add_custom_target(velmora_changelog ALL DEPENDS ${velmora_changelog_gz})
function(velmora_install_package_docs component package)
    install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${velmora_changelog_gz}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endfunction()
