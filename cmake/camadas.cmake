# The two layers of every library folder: a logic part that cannot reach a widget, and a screen part
# above it.
#
# A logic target links no widget module, so <QWidget> and its kind are not on its include path. The Qt
# include root is (Qt6::Core puts it there), so <QtWidgets/QWidget> would still be found: the logic
# targets search first a folder where every QtWidgets and QtPrintSupport header is a stub that stops
# the build.
set(ZORVA_SEM_WIDGETS_DIR "${CMAKE_BINARY_DIR}/sem_widgets")
get_target_property(_qt_widgets_includes Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
get_target_property(_qt_print_includes Qt6::PrintSupport INTERFACE_INCLUDE_DIRECTORIES)
foreach(_dir IN LISTS _qt_widgets_includes _qt_print_includes)
  get_filename_component(_module "${_dir}" NAME)
  if(_module MATCHES "^Qt(Widgets|PrintSupport)$" AND IS_DIRECTORY "${_dir}")
    file(GLOB _headers RELATIVE "${_dir}" "${_dir}/*")
    foreach(_header IN LISTS _headers)
      if(NOT IS_DIRECTORY "${_dir}/${_header}"
         AND NOT EXISTS "${ZORVA_SEM_WIDGETS_DIR}/${_module}/${_header}")
        file(WRITE "${ZORVA_SEM_WIDGETS_DIR}/${_module}/${_header}"
             "#error \"${_module}/${_header}: a logic library cannot use widgets; move this code to the screen part\"\n")
      endif()
    endforeach()
  endif()
endforeach()

# zorva_logic_library(name sources...): a logic part; it may link Qt Core, Gui, Sql and Network only.
function(zorva_logic_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} BEFORE PRIVATE "${ZORVA_SEM_WIDGETS_DIR}")
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# zorva_screen_library(name sources...): a screen part, above the logic of its folder.
function(zorva_screen_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# Refuses, at configure time, a logic target that links a widget module, directly or through another
# library.
function(zorva_check_logic_layers)
  foreach(name IN LISTS ARGN)
    set(_pending ${name})
    set(_seen "")
    while(_pending)
      list(POP_FRONT _pending _target)
      if(_target IN_LIST _seen OR NOT TARGET ${_target})
        continue()
      endif()
      list(APPEND _seen ${_target})
      if(_target MATCHES "^Qt6::(Widgets|PrintSupport)$" OR _target MATCHES "_ui$")
        message(FATAL_ERROR "The logic library ${name} reaches ${_target}: screens sit above logic, not under it.")
      endif()
      get_target_property(_links ${_target} INTERFACE_LINK_LIBRARIES)
      get_target_property(_private ${_target} LINK_LIBRARIES)
      foreach(_link IN LISTS _links _private)
        if(_link AND NOT _link MATCHES "NOTFOUND$" AND NOT _link MATCHES "^\\$<")
          list(APPEND _pending ${_link})
        endif()
      endforeach()
    endwhile()
  endforeach()
endfunction()
