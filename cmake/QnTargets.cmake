# Helpers shared by every layer's CMakeLists.

# qn_glob_sources(<out-var> <dir>...): the .cpp and .h files directly in each
# folder. Each unit is one .h/.cpp pair; a new unit needs no CMake edit.
function(qn_glob_sources out)
  set(result)
  foreach(dir ${ARGN})
    file(GLOB files CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND result ${files})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The shared test helpers and the QString printers, seen by every test
# source: the tests' precompiled header holds them (QnBuildSpeed.cmake), and
# without one each source includes them first.
function(qn_include_test_support target)
  if(NOT QN_PCH)
    target_compile_options(${target} PRIVATE -include QnTestSupport.h)
  endif()
endfunction()

# qn_add_gtests(DIR <tests-subfolder> LIBS <libs...> [MAIN core|gui] [LABELS <labels...>])
# Every *_test.cpp in the folder becomes its own test program, so a suite
# crashing cannot hide the results of another. Helper sources (no _test
# suffix) in the same folder are compiled into every program of the folder.
# Each test runs with its own QN_PLATFORM_ROOT (set by the test main) and
# offscreen Qt.
function(qn_add_gtests)
  cmake_parse_arguments(A "" "DIR;MAIN" "LIBS;LABELS" ${ARGN})
  if(NOT A_MAIN)
    set(A_MAIN core)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${A_DIR}/*_test.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${A_DIR}/*.cpp
                                      ${CMAKE_CURRENT_SOURCE_DIR}/${A_DIR}/*.h)
  list(FILTER support EXCLUDE REGEX "_test\\.cpp$")
  get_filename_component(abs ${CMAKE_CURRENT_SOURCE_DIR}/${A_DIR} ABSOLUTE)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${abs})
  string(REPLACE "/" "_" prefix "${rel}")
  # Helper sources are compiled once per folder, not once per test program.
  set(support_lib)
  if(support)
    set(support_lib ${prefix}_test_helpers)
    add_library(${support_lib} STATIC ${support})
    target_include_directories(${support_lib} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/${A_DIR})
    target_link_libraries(${support_lib} PUBLIC qn_test_support ${A_LIBS} GTest::gtest GTest::gmock)
    qn_include_test_support(${support_lib})
  endif()
  # ctest -L <label> selects a group of suites (the host suites: com, addin,
  # host, e2e, xvfb).
  set(label_props)
  if(A_LABELS)
    string(REPLACE ";" "\\;" labels "${A_LABELS}")
    set(label_props LABELS "${labels}")
  endif()
  foreach(t ${tests})
    get_filename_component(name ${t} NAME_WE)
    set(target ${prefix}_${name})
    add_executable(${target} ${t})
    # moc only where a test declares QObject classes: it doubles the build
    # cost of every other test program.
    set(content "")
    foreach(f ${t})
      file(READ ${f} part)
      string(APPEND content "${part}")
    endforeach()
    if(NOT content MATCHES "Q_OBJECT|Q_GADGET")
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    endif()
    target_link_libraries(${target} PRIVATE qn_test_main_${A_MAIN} ${support_lib} ${A_LIBS}
                          GTest::gtest GTest::gmock)
    # Test programs link the system SQLite for whatever SQL layer they use.
    if(TARGET qn_sqlite_system)
      target_link_libraries(${target} PRIVATE qn_sqlite_system)
    endif()
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${A_DIR})
    # Every test file sees the shared helpers and the QString printers.
    qn_include_test_support(${target})
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300 ${label_props})
  endforeach()
endfunction()

# qn_include_root(<target> [HEADERS <folder>...] [FOLDERS <folder>...]
#                 [FILES <header>...] [BASE <folder>] [EXCLUDE <file name>...]):
# the target's public include root, made in the build tree under the
# target's name and published as its only include path. HEADERS: a link to
# each header directly in the folder, at the top of the root (code includes
# "ZuUtils.h"). FOLDERS: the same, kept under the folder's path below BASE
# (default: the folder's parent), so code includes "clock/Clock.h"; FILES:
# single headers kept that way. Only headers are linked, never a folder, so
# nothing beside, beneath or above them is reachable through the target: a
# lower layer cannot name a higher layer's header, nor anyone a library's
# private folder (platform/word/ooxml) or a part of another library
# (shell/gui beside shell). EXCLUDE leaves headers out by file name. Paths
# are relative to the top of the sources. The root is made again at every
# configure, so a header moved away leaves nothing behind.
function(qn_include_root target)
  cmake_parse_arguments(A "" "BASE" "HEADERS;FOLDERS;FILES;EXCLUDE" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  set(links)
  foreach(folder ${A_HEADERS})
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    foreach(h ${headers})
      get_filename_component(leaf ${h} NAME)
      list(APPEND links ${h} ${leaf})
    endforeach()
  endforeach()
  set(files)
  foreach(folder ${A_FOLDERS})
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    list(APPEND files ${headers})
  endforeach()
  foreach(f ${A_FILES})
    list(APPEND files ${CMAKE_SOURCE_DIR}/${f})
  endforeach()
  foreach(h ${files})
    if(A_BASE)
      set(base ${CMAKE_SOURCE_DIR}/${A_BASE})
    else()
      get_filename_component(base ${h} DIRECTORY)
      get_filename_component(base ${base} DIRECTORY)
    endif()
    file(RELATIVE_PATH place ${base} ${h})
    list(APPEND links ${h} ${place})
  endforeach()
  file(REMOVE_RECURSE ${root})
  while(links)
    list(POP_FRONT links from place)
    get_filename_component(leaf ${place} NAME)
    if(leaf IN_LIST A_EXCLUDE)
      continue()
    endif()
    if(IS_SYMLINK ${root}/${place})
      message(FATAL_ERROR "${target}: two headers would be ${place} in its include root")
    endif()
    get_filename_component(dir ${root}/${place} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${from} ${root}/${place} SYMBOLIC)
  endwhile()
  file(MAKE_DIRECTORY ${root})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
