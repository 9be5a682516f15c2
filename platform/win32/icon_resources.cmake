# Writes OUTPUT: an .rc with the 32x32 16-colour image of the icon file INPUT as icon resource
# 30001 and a one-entry icon group 1 pointing at it. windres's ICON statement would number the
# image 1, so both resources are written out as raw data of types 3 (icon) and 14 (group).

file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hexLength)

# Little-endian unsigned integer of `size` bytes at byte `offset`.
function(read_le offset size out)
  set(value 0)
  math(EXPR last "${size} - 1")
  foreach(i RANGE ${last} 0 -1)
    math(EXPR at "(${offset} + ${i}) * 2")
    string(SUBSTRING "${hex}" ${at} 2 byte)
    math(EXPR value "(${value} << 8) + 0x${byte}")
  endforeach()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

read_le(2 2 type)
read_le(4 2 count)
if(NOT type EQUAL 1 OR count LESS 1)
  message(FATAL_ERROR "${INPUT} is not an icon file")
endif()

# Find the image whose bitmap header says 32 wide, 64 high (image over mask), 4 bits a pixel.
set(found FALSE)
math(EXPR lastEntry "${count} - 1")
foreach(entry RANGE ${lastEntry})
  math(EXPR entryAt "6 + ${entry} * 16")
  math(EXPR sizeAt "${entryAt} + 8")
  math(EXPR offsetAt "${entryAt} + 12")
  read_le(${sizeAt} 4 imageSize)
  read_le(${offsetAt} 4 imageOffset)
  read_le(${imageOffset} 4 headerSize)
  math(EXPR at "${imageOffset} + 4")
  read_le(${at} 4 width)
  math(EXPR at "${imageOffset} + 8")
  read_le(${at} 4 height)
  math(EXPR at "${imageOffset} + 12")
  read_le(${at} 2 planes)
  math(EXPR at "${imageOffset} + 14")
  read_le(${at} 2 bits)
  if(headerSize EQUAL 40 AND width EQUAL 32 AND height EQUAL 64 AND bits EQUAL 4)
    set(found TRUE)
    break()
  endif()
endforeach()
if(NOT found)
  message(FATAL_ERROR "${INPUT} holds no 32x32 4-bit image")
endif()
math(EXPR imageEnd "(${imageOffset} + ${imageSize}) * 2")
math(EXPR remainder "${imageSize} % 2")
if(imageEnd GREATER hexLength OR remainder)
  message(FATAL_ERROR "${INPUT}: the image is cut short or of odd length")
endif()

# The image as 16-bit little-endian words, eight to a line.
math(EXPR start "${imageOffset} * 2")
math(EXPR length "${imageSize} * 2")
string(SUBSTRING "${hex}" ${start} ${length} image)
string(REGEX REPLACE "(..)(..)" "0x\\2\\1, " words "${image}")
string(REPEAT "0x...., " 8 eightWords)  # CMake's regular expressions have no {n}
string(REGEX REPLACE "(${eightWords})" "\\1\n  " words "${words}")
string(REPLACE ", \n" ",\n" words "${words}")
string(REGEX REPLACE ",[ \n]*$" "" words "${words}")

# GRPICONDIR and its one GRPICONDIRENTRY: 32x32, 16 colours, the image's planes and bits.
math(EXPR sizeLow "${imageSize} & 0xFFFF")
math(EXPR sizeHigh "${imageSize} >> 16")
set(group "0, 1, 1, 0x2020, 0x0010, ${planes}, ${bits}, ${sizeLow}, ${sizeHigh}, 30001")

file(WRITE ${OUTPUT}
  "// Generated from ${INPUT} by icon_resources.cmake; do not edit.\n"
  "30001 3\nBEGIN\n  ${words}\nEND\n\n"
  "1 14\nBEGIN\n  ${group}\nEND\n")
