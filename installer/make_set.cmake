# Builds the installation set: a folder that is drive A, holding \kq_inst\kq_in\ with the
# eleven files of the copy table. Run by the build with
#   -DSET=<folder> -DDEBUG=<folder> -DSTARTER=<kq_make_starter> -DPROGRAM=<kq_i> -DHELP=<KQ_HELP.HLP>
#   -DCONTROLS=<bwcc module> -DOBJCOPY=<objcopy> -DREADELF=<readelf>
# The program and the custom-controls module go in stripped, as on the diskette, which holds
# the ten megabytes the installer asks for; their debug symbols stay in DEBUG, in the layout
# of /usr/lib/debug (.build-id/<xx>/<rest>.debug), where a debugger finds them by build id.
# The files whose names end in "_" are compressed with mscompress (the format COMPRESS writes).
set(in ${SET}/kq_inst/kq_in)
set(work ${SET}.work)
file(REMOVE_RECURSE ${SET} ${work} ${DEBUG})
file(MAKE_DIRECTORY ${in} ${work})

execute_process(COMMAND ${STARTER} ${work} --install RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "the starter files of the installation set could not be written")
endif()
foreach(name kq_card.ini bp_daten.qxs mn_lday.qld erstes.qxd erstes.qxa 1010000.pag 1140000.pag)
    file(COPY ${work}/${name} DESTINATION ${in})
endforeach()

# strip(<binary> <stripped copy>): the copy without symbols; the symbols go to DEBUG.
function(strip binary stripped)
    execute_process(COMMAND ${READELF} -n ${binary} OUTPUT_VARIABLE notes RESULT_VARIABLE failed)
    if(failed OR NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
        message(FATAL_ERROR "${binary} has no build id")
    endif()
    set(symbols ${DEBUG}/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug)
    get_filename_component(folder ${symbols} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    execute_process(COMMAND ${OBJCOPY} --only-keep-debug ${binary} ${symbols} RESULT_VARIABLE failed)
    if(NOT failed)
        execute_process(COMMAND ${OBJCOPY} --strip-unneeded ${binary} ${stripped} RESULT_VARIABLE failed)
    endif()
    if(failed)
        message(FATAL_ERROR "objcopy could not strip ${binary}")
    endif()
endfunction()

# compress(<file> <name in the set>): mscompress writes <file>_ beside it.
function(compress source name)
    file(COPY_FILE ${source} ${work}/${name}.plain)
    execute_process(COMMAND mscompress ${work}/${name}.plain RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "mscompress failed on ${source}")
    endif()
    file(RENAME ${work}/${name}.plain_ ${in}/${name})
endfunction()
strip(${PROGRAM} ${work}/kq_i.stripped)
strip(${CONTROLS} ${work}/bwcc.stripped)
compress(${work}/kq_i.stripped kq_i.ex_)
compress(${HELP} kq_help.hl_)
compress(${work}/mn_daten.qxs mn_daten.qx_)
compress(${work}/bwcc.stripped bwcc.dl_)
file(REMOVE_RECURSE ${work})
