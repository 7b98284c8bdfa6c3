# Run by CPack after it built the packages: the debug-symbols package it writes beside the
# package (kurslupe-dbgsym_<version>_<arch>.ddeb) names its files in md5sums by their paths in
# the build folder, and has no documentation folder. This puts in the paths as installed and the
# link /usr/share/doc/kurslupe-dbgsym -> kurslupe that Debian's debug packages have.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "-dbgsym_.*\\.ddeb$")
        continue()
    endif()
    set(tree ${CPACK_TOPLEVEL_DIRECTORY}/dbgsym-repair)
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND dpkg-deb --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
    file(GLOB_RECURSE files RELATIVE ${tree} ${tree}/usr/*)
    list(SORT files)
    set(sums "")
    foreach(f IN LISTS files)
        file(MD5 ${tree}/${f} sum)
        string(APPEND sums "${sum}  ${f}\n")
    endforeach()
    file(WRITE ${tree}/DEBIAN/md5sums "${sums}")
    file(MAKE_DIRECTORY ${tree}/usr/share/doc)
    file(CREATE_LINK kurslupe ${tree}/usr/share/doc/kurslupe-dbgsym SYMBOLIC)
    execute_process(COMMAND dpkg-deb --root-owner-group --build ${tree} ${package}
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${tree})
endforeach()
