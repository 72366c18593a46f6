# The program's translations, included from the top level once vellomin_core
# exists. Russian is the source language: vellomin_en.ts holds the English of
# every text, vellomin_ru.ts only the Russian plural forms of the texts with
# a count. Both are kept in the repository and compiled by lrelease into a
# resource bundle of their own, :/translations/vellomin_<language>.qm; the
# .ts files themselves are only ever written by the vellomin_lupdate target.

# The tools run on the build machine, also when building for Windows.
find_package(Qt5LinguistTools 5.15 REQUIRED NO_CMAKE_FIND_ROOT_PATH)

set(VELLOMIN_TS ${PROJECT_SOURCE_DIR}/translations/vellomin_en.ts
                ${PROJECT_SOURCE_DIR}/translations/vellomin_ru.ts)
set(qm_dir ${CMAKE_BINARY_DIR}/translations)
set_source_files_properties(${VELLOMIN_TS} PROPERTIES OUTPUT_LOCATION ${qm_dir})
qt5_add_translation(qm_files ${VELLOMIN_TS} OPTIONS -silent)

# Written only when it changes, so that a new configure does not rebuild it.
set(qrc_text "<RCC>\n  <qresource prefix=\"/translations\">\n")
foreach(qm IN LISTS qm_files)
    get_filename_component(name ${qm} NAME)
    string(APPEND qrc_text "    <file>${name}</file>\n")
endforeach()
string(APPEND qrc_text "  </qresource>\n</RCC>\n")
file(WRITE ${qm_dir}/translations.qrc.new "${qrc_text}")
configure_file(${qm_dir}/translations.qrc.new ${qm_dir}/translations.qrc COPYONLY)
qt5_add_resources(qrc_cpp ${qm_dir}/translations.qrc OPTIONS --no-compress)
target_sources(vellomin_core PRIVATE ${qrc_cpp})

# `cmake --build <dir> --target vellomin_lupdate` brings both .ts files up
# to date with the sources; the test tst_translations checks that they are.
set(VELLOMIN_LUPDATE_COMMAND ${CMAKE_COMMAND} -DLUPDATE=$<TARGET_FILE:Qt5::lupdate>
    -DSOURCES=${PROJECT_SOURCE_DIR}/src -DTS_DIR=${PROJECT_SOURCE_DIR}/translations)
add_custom_target(vellomin_lupdate
    COMMAND ${VELLOMIN_LUPDATE_COMMAND} -DMODE=update -P ${CMAKE_CURRENT_LIST_DIR}/lupdate.cmake
    VERBATIM)
