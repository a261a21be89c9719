# Run after each link of the page (cmake -P): the phone's files beside index.html, the icons from
# the game's own, and sw.js with the list of the page's files and a version that is a hash of all
# of them, so any change to any file is a new offline copy, installed whole.
#   -D OUT=<page folder> -D WEB=<web/> -D ICON=<desktop/aloft.svg> -D RSVG=<rsvg-convert>

foreach(file aloft-phone.js aloft-phone.css manifest.webmanifest)
  configure_file(${WEB}/${file} ${OUT}/${file} COPYONLY)
endforeach()

# The icons: the game's icon at the sizes phones ask for, and a maskable one, whose shape the
# phone cuts itself: the icon at four fifths on its own sky, clear of any mask.
file(MAKE_DIRECTORY ${OUT}/icons)
configure_file(${ICON} ${OUT}/icons/aloft.svg COPYONLY)
file(READ ${ICON} icon)
string(REGEX REPLACE "<\\?xml[^>]*>" "" icon "${icon}")
string(REPLACE "width=\"128\" height=\"128\"" "x=\"12.8\" y=\"12.8\" width=\"102.4\" height=\"102.4\""
       icon "${icon}")
file(WRITE ${OUT}/icons/aloft-maskable.svg
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 128 128\">"
  "<rect width=\"128\" height=\"128\" fill=\"#2f7fd8\"/>${icon}</svg>\n")
foreach(size 180 192 512)
  execute_process(COMMAND ${RSVG} -w ${size} -h ${size} -o ${OUT}/icons/aloft-${size}.png
                          ${OUT}/icons/aloft.svg COMMAND_ERROR_IS_FATAL ANY)
endforeach()
execute_process(COMMAND ${RSVG} -w 512 -h 512 -o ${OUT}/icons/aloft-maskable-512.png
                        ${OUT}/icons/aloft-maskable.svg COMMAND_ERROR_IS_FATAL ANY)

file(GLOB_RECURSE files RELATIVE ${OUT} ${OUT}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(hashes "")
set(listed "")
foreach(file ${files})
  file(SHA256 ${OUT}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  string(APPEND listed "\n  '${file}',")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${WEB}/sw.js worker)
string(REPLACE "@VERSION@" "${version}" worker "${worker}")
string(REPLACE "@FILES@" "${listed}\n" worker "${worker}")
file(WRITE ${OUT}/sw.js "${worker}")
