# cmake -DINPUT=file -DOUTPUT=file.inc -DNAME=kName -P EmbedBytes.cmake
# Writes INPUT's bytes as `constexpr unsigned char NAME[] = {...};`, for a
# program that carries a file within itself.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n  " bytes "${bytes}")
file(WRITE ${OUTPUT} "constexpr unsigned char ${NAME}[] = {\n  ${bytes}\n};\n")
