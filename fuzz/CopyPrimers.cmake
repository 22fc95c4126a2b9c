# cmake -DOUT=dir -DPRIMERS="glob;glob;..." -P CopyPrimers.cmake
# Copies every file the globs match into OUT, named after its folder and
# file so that fixtures of the same name in different folders stay apart.
foreach(pattern IN LISTS PRIMERS)
  file(GLOB files LIST_DIRECTORIES false ${pattern})
  foreach(file IN LISTS files)
    get_filename_component(parent ${file} DIRECTORY)
    get_filename_component(folder ${parent} NAME)
    get_filename_component(name ${file} NAME)
    file(COPY_FILE ${file} ${OUT}/${folder}_${name})
  endforeach()
endforeach()
