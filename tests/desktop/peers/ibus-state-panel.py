#!/usr/bin/python3
# A stand-in for the desktop's IBus panel, for make test-desktop: ibus-daemon tells only its
# panel which input context has the focus and which input mode the engine is in (Qt's IBus
# plugin does not ask for the engine's properties). Prints "focus-in PATH" and, for the input
# mode the panel shows, "mode NAME" ("mode none" for an engine without input modes).
import sys

import gi

gi.require_version('IBus', '1.0')
from gi.repository import GLib, IBus  # noqa: E402


def say(*words):
    print(*words, flush=True)


# The symbols of the "InputMode" property that Anthy shows in the panel for each mode. The
# panel shows that symbol, not the checked item of its menu: Anthy leaves the item of the
# mode before checked when a program, not the menu, chooses another mode.
MODES = {'あ': 'Hiragana', 'ア': 'Katakana', '_ｱ': 'HalfWidthKatakana', '_A': 'Latin',
         'Ａ': 'WideLatin'}


def say_mode(prop):
    symbol = prop.get_symbol()
    say('mode', MODES.get(symbol.get_text() if symbol else '', 'unknown'))


class StatePanel(IBus.PanelService):
    def do_focus_in(self, path):
        say('focus-in', path)

    def do_register_properties(self, props):
        index = 0
        while props.get(index) is not None:
            if props.get(index).get_key() == 'InputMode':
                say_mode(props.get(index))
                return
            index += 1
        say('mode', 'none')

    def do_update_property(self, prop):
        if prop.get_key() == 'InputMode':
            say_mode(prop)


IBus.init()
bus = IBus.Bus()
if not bus.is_connected():
    sys.exit('ibus-state-panel: no IBus to talk to')
panel = StatePanel(connection=bus.get_connection(), object_path=IBus.PATH_PANEL)
bus.request_name(IBus.SERVICE_PANEL, IBus.BusNameFlag.REPLACE_EXISTING)
say('panel ready')
GLib.MainLoop().run()
