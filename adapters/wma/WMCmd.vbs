' WMCmd.vbs as the cscript adapter beside it serves it: the Windows Media Encoder script's command
' line, encoded with ffmpeg's wmav2 (WMA 8 / WMA 9 Standard, CBR). The adapter never runs this
' text; it lies here so that a program reading the script before it passes tag options finds
' which attributes the tag options write:
'   -title        Title
'   -author       Author
'   -description  Description
'   -album        WM/AlbumTitle
'   -year         WM/Year
'   -trackno      WM/TrackNumber
'   -genre        WM/Genre
