# Builds the installation set: a folder that is drive A, holding \kq_inst\kq_in\ with the
# eleven files of the copy table. Run by the build with
#   -DSET=<folder> -DSTARTER=<kq_make_starter> -DPROGRAM=<kq_i> -DHELP=<KQ_HELP.HLP> -DCONTROLS=<bwcc module>
# The files whose names end in "_" are compressed with mscompress (the format COMPRESS writes).
set(in ${SET}/kq_inst/kq_in)
set(work ${SET}.work)
file(REMOVE_RECURSE ${SET} ${work})
file(MAKE_DIRECTORY ${in} ${work})

execute_process(COMMAND ${STARTER} ${work} --install RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "the starter files of the installation set could not be written")
endif()
foreach(name kq_card.ini bp_daten.qxs mn_lday.qld erstes.qxd erstes.qxa 1010000.pag 1140000.pag)
    file(COPY ${work}/${name} DESTINATION ${in})
endforeach()

# compress(<file> <name in the set>): mscompress writes <file>_ beside it.
function(compress source name)
    file(COPY_FILE ${source} ${work}/${name}.plain)
    execute_process(COMMAND mscompress ${work}/${name}.plain RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "mscompress failed on ${source}")
    endif()
    file(RENAME ${work}/${name}.plain_ ${in}/${name})
endfunction()
compress(${PROGRAM} kq_i.ex_)
compress(${HELP} kq_help.hl_)
compress(${work}/mn_daten.qxs mn_daten.qx_)
compress(${CONTROLS} bwcc.dl_)
file(REMOVE_RECURSE ${work})
