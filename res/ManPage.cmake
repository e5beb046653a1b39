# Writes a manual page from a program's --help text:
#   cmake -DPROGRAM=path -DNAME=tavrix-cli -DSUMMARY="..." -DVERSION=1.0 -DSEE_ALSO=tavrix -DOUTPUT=file.1 -P ManPage.cmake
# The usage line becomes the synopsis and the rest the description, kept as the program prints it.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help failed (${status})")
endif()

# roff: a backslash is \e, a minus \-, and a line must not start with a control character.
function(roff_escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(FIND "${help}" "\n" first_end)
string(SUBSTRING "${help}" 0 ${first_end} usage)
math(EXPR rest_start "${first_end} + 1")
string(SUBSTRING "${help}" ${rest_start} -1 description)
string(REGEX REPLACE "^usage: *${NAME} *" "" synopsis "${usage}")
string(REGEX REPLACE "^\n+" "" description "${description}")
roff_escape("${synopsis}" synopsis)
roff_escape("${description}" description)
string(TOUPPER "${NAME}" title)
string(REPLACE "-" "\\-" name_roff "${NAME}")

file(WRITE ${OUTPUT}
".TH ${title} 1 \"\" \"TAVRIX ${VERSION}\" \"User Commands\"\n"
".SH NAME\n${name_roff} \\- ${SUMMARY}\n"
".SH SYNOPSIS\n.B ${name_roff}\n${synopsis}\n"
".SH DESCRIPTION\n.nf\n${description}.fi\n"
".SH SEE ALSO\n.BR ${SEE_ALSO} (1)\n")
