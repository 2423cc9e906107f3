# Removes what make install put in place: every file an install manifest lists (CMake
# writes build/install_manifest.txt at each install), then the door's own folders
# (share/bravano, share/doc/bravano) once they are empty. Shared folders such as
# PREFIX/games stay. The manifest's paths leave DESTDIR out: give the same DESTDIR here.
#
#   [DESTDIR=/staging] cmake -DMANIFEST=build/install_manifest.txt -P scripts/uninstall.cmake
#
# MANIFEST may name several manifests, separated by semicolons.
if(NOT DEFINED MANIFEST)
  message(FATAL_ERROR "Name the install manifest: cmake -DMANIFEST=build/install_manifest.txt -P ${CMAKE_CURRENT_LIST_FILE}")
endif()

set(own_folders)
foreach(manifest IN LISTS MANIFEST)
  if(NOT EXISTS "${manifest}")
    message(FATAL_ERROR "${manifest} is missing: nothing was installed from this build folder")
  endif()
  file(STRINGS "${manifest}" installed)
  foreach(path IN LISTS installed)
    set(file "$ENV{DESTDIR}${path}")
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
      message(STATUS "Removing ${file}")
      file(REMOVE "${file}")
    endif()
    # The door's own folders are those named bravano, and the folders in them
    # (share/bravano/released).
    get_filename_component(folder "${file}" DIRECTORY)
    get_filename_component(folder_name "${folder}" NAME)
    get_filename_component(parent "${folder}" DIRECTORY)
    get_filename_component(parent_name "${parent}" NAME)
    if(folder_name STREQUAL "bravano")
      list(APPEND own_folders "${folder}")
    elseif(parent_name STREQUAL "bravano")
      list(APPEND own_folders "${folder}" "${parent}")
    endif()
  endforeach()
endforeach()

# A folder's own folders first: each is empty by the time its folder is looked at.
list(REMOVE_DUPLICATES own_folders)
list(SORT own_folders ORDER DESCENDING)
foreach(folder IN LISTS own_folders)
  file(GLOB left "${folder}/*")
  if(IS_DIRECTORY "${folder}" AND NOT left)
    message(STATUS "Removing ${folder}")
    file(REMOVE_RECURSE "${folder}")
  endif()
endforeach()
