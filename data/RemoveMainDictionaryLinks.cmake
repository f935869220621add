# Makes the directory of the user dictionaries where it is missing, and
# removes from it the links to main dictionaries (<S><T>GEN*) that earlier
# builds put there: the engine reads the main dictionaries from its own
# installation, and a link left behind would point into another
# installation, or into one that is gone. Only links are removed: the
# user's own files stay.
#   cmake -DDIRECTORY=<dir> -P RemoveMainDictionaryLinks.cmake
file(MAKE_DIRECTORY "${DIRECTORY}")
file(GLOB old_links LIST_DIRECTORIES false "${DIRECTORY}/??GEN*")
foreach(link IN LISTS old_links)
  if(IS_SYMLINK "${link}")
    file(REMOVE "${link}")
  endif()
endforeach()
