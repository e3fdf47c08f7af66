# A Tk window with a text widget that keeps an undo history, for tests of input from
# outside: Ctrl+Z takes back a paste as a whole, Ctrl+V pastes the clipboard, as in any Tk
# editor. Speaks the Qt sink's lines.
# stdin commands: "setze <base64>" (also clears the undo history), "lies", "fokus".
# stdout: "FENSTER <id>" once shown (the top-level window the window manager sees),
# "TEXT <base64> <µs>" on every change and on "lies".
# Runs with Debian's wish (package tk) and xdotool.
package require Tk

# Tk names neither the window the window manager manages nor its own wrapper: xdotool
# finds it by this title.
wm title . "TkSenke [pid]"
text .t -undo 1 -autoseparators 1 -width 60 -height 10
pack .t -fill both -expand 1
focus .t

proc melde {} {
    set inhalt [.t get 1.0 {end - 1 chars}]
    set b64 [binary encode base64 [encoding convertto utf-8 $inhalt]]
    puts "TEXT $b64 [clock microseconds]"
    flush stdout
}

# <<Modified>> comes when the flag turns on; clearing it makes the next change report too.
bind .t <<Modified>> {
    if {[.t edit modified]} {
        .t edit modified 0
        melde
    }
}

proc lies {} {
    while {[gets stdin zeile] >= 0} {
        set teile [split $zeile " "]
        switch -- [lindex $teile 0] {
            setze {
                set text [encoding convertfrom utf-8 [binary decode base64 [lindex $teile 1]]]
                .t delete 1.0 end
                .t insert 1.0 $text
                .t edit reset
                .t edit modified 0
                melde
            }
            lies {
                melde
            }
            fokus {
                raise .
                focus -force .t
            }
        }
    }
    if {[eof stdin]} {
        exit 0
    }
}

fconfigure stdin -blocking 0 -translation lf
fileevent stdin readable lies

tkwait visibility .
focus -force .t
set fenster [lindex [exec xdotool search --sync --name "^TkSenke [pid]\$"] 0]
puts "FENSTER $fenster"
flush stdout
