# Compile time: precompiled headers and unity builds, applied to every target
# of the project once all of them are defined (qn_speed_up_build() at the end
# of the top CMakeLists), so the layers' CMakeLists stay as they are.
#
# - Precompiled headers (QN_PCH): the standard and Qt headers most sources
#   include, parsed once per library instead of once per source. The test
#   programs (one per *_test.cpp) and the test helpers share two of them,
#   made once by two donor targets: one over QtCore, one over QtWidgets.
# - Unity builds (QN_UNITY): a library's sources compiled QN_UNITY_BATCH at
#   a time. Sources whose file-local names collide with a neighbour's are
#   listed in QN_UNITY_SKIP and compiled alone.
option(QN_PCH "Precompile the standard, Qt and test headers most sources include" ON)
option(QN_UNITY "Compile each library's sources in batches (unity build)" ON)
set(QN_UNITY_BATCH 8 CACHE STRING "Sources per batch of a unity build")

# With a precompiled header, the preprocessor's output names it, so ccache
# can hash a source that uses one when its quick lookup misses.
if(QN_PCH)
  add_compile_options(-fpch-preprocess)
endif()

set(QN_PCH_CORE_HEADERS
  <algorithm> <atomic> <functional> <map> <memory> <mutex> <optional> <string> <utility> <vector>
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject>
  <QPointer> <QRegularExpression> <QString> <QStringList> <QVariant>)
set(QN_PCH_WIDGETS_HEADERS
  <QApplication> <QBoxLayout> <QLabel> <QLineEdit> <QPainter> <QPushButton> <QWidget>)
set(QN_PCH_TEST_HEADERS <gtest/gtest.h> <gmock/gmock.h> [["QnTestSupport.h"]])

# Sources compiled outside the batches. Each defines a file-local name (in an
# unnamed namespace, or static) that another source of its library defines
# too: in one batch the two would clash, or one would quietly call the
# other's. A batch that fails with "redefinition of" or "ambiguating new
# declaration" names the next one to add here. The name, and the source
# that keeps it in the batches, heads each group.
set(QN_UNITY_SKIP
  # gLock (foundation/MainThreadSyncU.cpp)
  foundation/ZuOneTimeExec.cpp platform/crash/CrashReporter.cpp platform/shell/Launcher.cpp
  platform/shell/NamedMutex.cpp
  # kWhere (foundation/ZuEventBusUtils.cpp)
  platform/clock/TimerService.cpp
  # slot (platform/process/ExecutionState.cpp)
  platform/process/ProcessWindowQuery.cpp
  # isIdName (foundation/sql/ZuBaseRecordU.cpp)
  foundation/sql/ZuRestWireU.cpp
  # PrimaryScreenRect (foundation/ui/NotificationWindows.cpp)
  foundation/ui/ZuUiUtils.cpp
  # Is (platform/word/ooxml/ContentRemap.cpp), and Scan (FindImpl.cpp), SplitAt
  # (RunFormat.cpp), StoredName (StyleTable.cpp), Val
  platform/word/ooxml/FieldScan.cpp platform/word/ooxml/Fragment.cpp platform/word/ooxml/Merge.cpp
  platform/word/ooxml/MergeIds.cpp platform/word/ooxml/MergeLeftOut.cpp
  platform/word/ooxml/NumberingMerge.cpp platform/word/ooxml/SaveCleanup.cpp
  platform/word/ooxml/StoryText.cpp platform/word/ooxml/StyleMerge.cpp
  platform/word/ooxml/TablesImpl.cpp platform/word/ooxml/TextEdit.cpp
  # TypeName (platform/word/ooxml/BuiltinStyles.cpp)
  platform/word/ooxml/HeadersFootersImpl.cpp
  # kRestart (platform/word/ooxml/LineNumberingImpl.cpp)
  platform/word/ooxml/NoteOptionsImpl.cpp
  # PrefixOf (platform/word/ooxml/Namespaces.cpp)
  platform/word/ooxml/PartCopy.cpp
  # gInstance (addin/AdxPaneInstanceMgrU.cpp)
  addin/GlobalModule.cpp addin/ImagesModuleU.cpp
  # RegisterUnowned (addin/PrjMgrForm.cpp)
  addin/WordAddinPrjMainWindowU.cpp
  # julian, fromJulian (model/DocsDbDocsU.cpp)
  model/DocsDbRowU.cpp
  # Installed (model/HostAppInterfaceU.cpp)
  model/QnAppServicesU.cpp
  # kFolderExt (model/QnDocU.cpp)
  model/QnProjectU.cpp
  # cBusyTimeoutMs (model/DocsDbU.cpp)
  model/QnUserDataU.cpp
  # Put16, Put32 (tests/platform/word/support/CompoundFileWriter.cpp)
  tests/platform/word/support/RawZip.cpp
  # kMargin (platform/host/RibbonGroup.cpp)
  platform/host/RibbonPage.cpp
  # A class of the source's own holds a member of a type in its unnamed
  # namespace: included into a batch, the class looks like a header's to
  # GCC, which warns (-Wsubobject-linkage).
  addin/ExternalExeFilesU.cpp foundation/ZuFixDllThreadSynchronizeNotWorkIssue.cpp
)

# qn_reaches(<out> <target> <name-regex>): whether the target links, directly
# or through its libraries, a target whose name matches.
function(qn_reaches out target regex)
  set(seen)
  set(queue ${target})
  list(LENGTH queue left)
  while(left GREATER 0)
    list(POP_FRONT queue t)
    list(LENGTH queue left)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    if(t MATCHES "${regex}")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    get_target_property(libs ${t} INTERFACE_LINK_LIBRARIES)
    get_target_property(type ${t} TYPE)
    get_target_property(imported ${t} IMPORTED)
    if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT imported)
      get_target_property(direct ${t} LINK_LIBRARIES)
      list(APPEND libs ${direct})
    endif()
    foreach(l ${libs})
      # $<LINK_ONLY:x> and the like: the target inside.
      string(REGEX REPLACE "^\\$<[A-Z_]+:([^>]+)>$" "\\1" l "${l}")
      if(TARGET ${l})
        list(APPEND queue ${l})
      endif()
    endforeach()
    list(LENGTH queue left)
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# The project's own targets that compile sources, in every folder.
function(qn_project_targets out dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    qn_project_targets(more ${sub})
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The number of C++ sources of a target (the generated ones excepted).
function(qn_cxx_source_count out target)
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.(cpp|cxx|cc)$")
  list(LENGTH sources n)
  set(${out} ${n} PARENT_SCOPE)
endfunction()

# The donor of the tests' precompiled header: compiled with what a test of
# that kind is compiled with, so the header fits every one of them.
function(qn_test_pch_donor name)
  set(source ${CMAKE_BINARY_DIR}/qn_pch/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// The tests' precompiled header is made with this source.\n")
  add_library(${name} OBJECT ${source})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_precompile_headers(${name} PRIVATE ${QN_PCH_CORE_HEADERS} ${QN_PCH_TEST_HEADERS})
endfunction()

# qn_unity_build(<target> <source>...): the given sources of the target are
# compiled in batches: each batch is a source made in the build tree that
# includes them by paths relative to itself (CMake's own unity build names
# them by absolute paths, which keys ccache's entries to the clone).
function(qn_unity_build target)
  get_target_property(bindir ${target} BINARY_DIR)
  set(dir ${bindir}/qn_unity)
  set(batch "")
  set(count 0)
  set(index 0)
  set(batches)
  foreach(source ${ARGN} "")
    if(NOT source STREQUAL "")
      file(RELATIVE_PATH rel ${dir} ${source})
      string(APPEND batch "#include \"${rel}\"\n")
      math(EXPR count "${count} + 1")
    endif()
    if(count GREATER 0 AND (count EQUAL QN_UNITY_BATCH OR source STREQUAL ""))
      set(file ${dir}/${target}_${index}.cpp)
      file(CONFIGURE OUTPUT ${file} CONTENT "// Generated: a batch of ${target}'s sources.\n${batch}")
      list(APPEND batches ${file})
      math(EXPR index "${index} + 1")
      set(batch "")
      set(count 0)
    endif()
  endforeach()
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${batches})
  set_source_files_properties(${batches} TARGET_DIRECTORY ${target} PROPERTIES SKIP_AUTOGEN ON)
endfunction()

function(qn_speed_up_build)
  qn_project_targets(targets ${CMAKE_SOURCE_DIR})
  set(test_donors)
  set(compiled_targets)
  if(QN_PCH AND TARGET qn_test_support)
    qn_test_pch_donor(qn_test_pch_core qn_test_support)
    qn_test_pch_donor(qn_test_pch_gui qn_test_support Qt6::Widgets)
    target_precompile_headers(qn_test_pch_gui PRIVATE ${QN_PCH_WIDGETS_HEADERS})
    set(test_donors qn_test_pch_core qn_test_pch_gui)
  endif()
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    get_target_property(excluded ${t} EXCLUDE_FROM_ALL)
    # The donors stand on qn_test_support: it cannot use their header.
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$" OR excluded
       OR t IN_LIST test_donors OR t STREQUAL "qn_test_support")
      continue()
    endif()
    qn_cxx_source_count(sources ${t})
    qn_reaches(qt ${t} "^Qt6::Core$")
    qn_reaches(widgets ${t} "^Qt6::Widgets$")
    qn_reaches(test ${t} "^qn_test_support$")
    if(QN_PCH AND qt)
      if(test AND test_donors)
        if(widgets)
          target_precompile_headers(${t} REUSE_FROM qn_test_pch_gui)
        else()
          target_precompile_headers(${t} REUSE_FROM qn_test_pch_core)
        endif()
      elseif(sources GREATER 2)
        target_precompile_headers(${t} PRIVATE ${QN_PCH_CORE_HEADERS})
        if(widgets)
          target_precompile_headers(${t} PRIVATE ${QN_PCH_WIDGETS_HEADERS})
        endif()
      endif()
    endif()
    list(APPEND compiled_targets ${t})
  endforeach()
  if(QN_UNITY)
    qn_unity_sources(${compiled_targets})
  endif()
endfunction()

# The sources of each library that go into its batches: the C++ sources but
# those in QN_UNITY_SKIP, those that declare QObject classes of their own
# (moc's output for them is included by name) and those compiled into
# another target too. Programs keep their sources as they are.
function(qn_unity_sources)
  set(skip)
  foreach(f ${QN_UNITY_SKIP})
    list(APPEND skip ${CMAKE_SOURCE_DIR}/${f})
  endforeach()
  set(seen)
  set(shared)
  foreach(t ${ARGN})
    qn_absolute_sources(sources_${t} ${t})
    foreach(f ${sources_${t}})
      if(f IN_LIST seen)
        list(APPEND shared ${f})
      endif()
      list(APPEND seen ${f})
    endforeach()
  endforeach()
  foreach(t ${ARGN})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      continue()
    endif()
    set(batched)
    foreach(f ${sources_${t}})
      if(f IN_LIST skip OR f IN_LIST shared)
        continue()
      endif()
      file(STRINGS ${f} qobject REGEX "Q_OBJECT|Q_GADGET")
      if(NOT qobject)
        list(APPEND batched ${f})
      endif()
    endforeach()
    list(LENGTH batched n)
    if(n GREATER 2)
      qn_unity_build(${t} ${batched})
    endif()
  endforeach()
endfunction()

# The target's C++ sources as absolute paths.
function(qn_absolute_sources out target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(srcdir ${target} SOURCE_DIR)
  set(result)
  foreach(f ${sources})
    if(f MATCHES "\\.(cpp|cxx|cc)$" AND NOT f MATCHES "^\\$<")
      if(NOT IS_ABSOLUTE ${f})
        set(f ${srcdir}/${f})
      endif()
      list(APPEND result ${f})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
