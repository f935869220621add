# Links the main dictionaries of an installation (<S><T>GEN*.I??) into a
# dictionary directory, after removing the links to main dictionaries that
# are there already, so that the links of parts that are gone go too. Only
# links are removed: the user's own files stay.
#   cmake -DINSTALLATION=<dir> -DDIRECTORY=<dir> -P LinkMainDictionaries.cmake
file(MAKE_DIRECTORY "${DIRECTORY}")
file(GLOB old_links LIST_DIRECTORIES false "${DIRECTORY}/??GEN*")
foreach(link IN LISTS old_links)
  if(IS_SYMLINK "${link}")
    file(REMOVE "${link}")
  endif()
endforeach()
file(GLOB mains LIST_DIRECTORIES false "${INSTALLATION}/??GEN*.I??")
foreach(main IN LISTS mains)
  get_filename_component(name "${main}" NAME)
  file(CREATE_LINK "${main}" "${DIRECTORY}/${name}" SYMBOLIC)
endforeach()
