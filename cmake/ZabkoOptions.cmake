# The compiler warnings of the project's own code, on an interface target that every target of
# the project links (zabko_library does it for the libraries), so that they reach no code built
# from outside the project.
add_library(zabko_warnings INTERFACE)
target_compile_options(zabko_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter
  -Wnon-virtual-dtor -Woverloaded-virtual -Wsuggest-override
  # A local that hides another local or a parameter; clang (the fuzz build) has no such switch.
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
# CI builds with warnings as errors, so that a new warning fails the build where it appears.
option(ZABKO_WERROR "Treat compiler warnings as errors" OFF)
if(ZABKO_WERROR)
  target_compile_options(zabko_warnings INTERFACE -Werror)
endif()

# Instrumentation reaches every object of the build.
if(ZABKO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # The sanitizer build keeps its asserts (Q_ASSERT and assert), which every other build type
  # here compiles out with QT_NO_DEBUG and NDEBUG: the thread checks run with the whole suite.
  add_compile_definitions(QT_FORCE_ASSERTS)
  add_compile_options(-UNDEBUG)
endif()

if(ZABKO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ZABKO_FUZZ needs clang (CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# zabko_library(<name> [FOLDERS <subfolders>...] [LINKS <targets>...]): one static library per
# folder, built from every source file in the folder and in the subfolders it names, so that
# adding a file needs no edit here. The subfolders are kept on the target (ZABKO_FOLDERS), so that
# the library's tests can mirror them.
function(zabko_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;LINKS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(folder ${ARG_FOLDERS})
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE zabko_warnings)
  set_property(TARGET ${name} PROPERTY ZABKO_FOLDERS ${ARG_FOLDERS})
endfunction()

# zabko_check_warnings(): fails the configuration when a target that compiles code of the
# project does not link zabko_warnings. Called once, after every folder has been added.
function(zabko_check_warnings)
  set(folders ${PROJECT_SOURCE_DIR})
  set(missing)
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
        get_target_property(links ${target} LINK_LIBRARIES)
        if(NOT "zabko_warnings" IN_LIST links)
          list(APPEND missing ${target})
        endif()
      endif()
    endforeach()
  endwhile()
  if(missing)
    message(FATAL_ERROR "These targets do not link zabko_warnings: ${missing}")
  endif()
endfunction()
