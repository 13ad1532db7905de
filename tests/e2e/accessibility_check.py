"""Looks at the running program through AT-SPI, as a screen reader would: the two windows by
role and name, the main window's buttons, the marquee's text, a message box that a press
brings up (the press itself returning at once), the chooser's book, and after "Apri rubrica" is
pressed through the accessibility interface the table's columns and rows with the group of
each; the Tools menu opened by its default action; the dialog window named by what it shows.
Ends the program with its exit button. Exits non-zero, naming what it missed, when something is
not there.

Usage: accessibility_check.py BOOK ROWS SURNAME
  BOOK     the book file in the program's directory
  ROWS     how many contacts the book shows
  SURNAME  the surname of one of them
"""
import subprocess
import sys
import time

import pyatspi

# Seconds for each thing to appear: the program and the accessibility bus start at their own pace.
WAIT = 60

MAIN_WINDOW_BUTTONS = [
    "Tools",
    "Help",
    "Cerca",
    "Nuovo record",
    "Invia una mail ai destinatati marcati (M,C,B)",
    "Compone il numero",
    "Compone il numero del cellulare",
    "Apre un file agenda",
    "Esce dal programma",
]
COLUMNS = ["Cognome", "Nome", "Telefono ", "Cellulare", "Fax", "Indirizzo mail", "Mail"]


def wait_for(what, find):
    """Calls find until it returns something true, for WAIT seconds at the most."""
    deadline = time.monotonic() + WAIT
    while True:
        try:
            found = find()
        except Exception:  # an object that went away while it was read: look again
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            sys.exit(f"not found through AT-SPI: {what}")
        time.sleep(0.2)


def child_named(parent, name):
    for i in range(parent.childCount):
        child = parent.getChildAtIndex(i)
        if child is not None and child.name == name:
            return child
    return None


def descendant(root, role, name):
    return pyatspi.findDescendant(root, lambda a: a.getRole() == role and a.name == name)


# A press returns at once, whatever it opens: a message box or a menu shows after it.
PRESS_RETURNS_WITHIN = 3


def press(control):
    started = time.monotonic()
    control.queryAction().doAction(0)
    took = time.monotonic() - started
    if took > PRESS_RETURNS_WITHIN:
        sys.exit(f'pressing "{control.name}" took {took:.1f} s to return')


def window(app, role, name):
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        if child is not None and child.getRole() == role and child.name == name:
            return child
    return None


def showing(control):
    return control.getState().contains(pyatspi.STATE_SHOWING)


def label_in_a_window(app, text):
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        if child is not None and descendant(child, pyatspi.ROLE_LABEL, text):
            return child
    return None


def main():
    book, rows, surname = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    desktop = pyatspi.Registry.getDesktop(0)
    app = wait_for("the application", lambda: child_named(desktop, "Quibro rubrica"))
    main_window = wait_for("the main window, a frame", lambda: window(app, pyatspi.ROLE_FRAME, "Quibro - rubrica"))
    for name in MAIN_WINDOW_BUTTONS:
        wait_for(f'the button "{name}"', lambda: descendant(main_window, pyatspi.ROLE_PUSH_BUTTON, name))
    wait_for("the find box", lambda: descendant(main_window, pyatspi.ROLE_TEXT, "Find"))
    table = wait_for("the table", lambda: descendant(main_window, pyatspi.ROLE_TABLE, "Contatti")).queryTable()
    columns = [table.getColumnDescription(c) for c in range(table.nColumns)]
    if columns != COLUMNS:
        sys.exit(f"the table's columns read {columns}")

    marquee = wait_for("the marquee", lambda: descendant(main_window, pyatspi.ROLE_LINK, "Notizie di Quibro"))
    lines = marquee.queryText().getText(0, -1).split("\n")
    if len(lines) != 3 or not lines[0].startswith("https://"):
        sys.exit(f"the marquee reads {lines}")

    dialog = wait_for("the chooser, a dialog", lambda: window(app, pyatspi.ROLE_DIALOG, "Rubriche"))
    wait_for(f"the book {book}", lambda: descendant(dialog, pyatspi.ROLE_RADIO_BUTTON, book))

    # No book is open yet: the new contact's button says so in a message box.
    press(descendant(main_window, pyatspi.ROLE_PUSH_BUTTON, "Nuovo record"))
    box = wait_for("the message box", lambda: label_in_a_window(app, "Nessuna rubrica attiva. Aprire o creare rubrica"))
    press(descendant(box, pyatspi.ROLE_PUSH_BUTTON, "OK"))
    wait_for("the message box to close", lambda: label_in_a_window(app, "Nessuna rubrica attiva. Aprire o creare rubrica") is None or not showing(box))

    press(wait_for('the button "Apri rubrica"', lambda: descendant(dialog, pyatspi.ROLE_PUSH_BUTTON, "Apri rubrica")))
    wait_for(f"{rows} rows in the table", lambda: table.nRows == rows)
    surnames = [table.getAccessibleAt(r, 0).name for r in range(rows)]
    if surname not in surnames:
        sys.exit(f"no row of {surname} among {surnames}")
    groups = [table.getAccessibleAt(r, 0).description for r in range(rows)]
    if not all(groups):
        sys.exit(f"rows without their group: {list(zip(surnames, groups))}")
    wait_for("the book's name in the main window's title", lambda: book in main_window.name)

    # The Tools button's default action opens its menu.
    tools = descendant(main_window, pyatspi.ROLE_PUSH_BUTTON, "Tools")
    press(tools)
    wait_for('the menu entry "Importa record"', lambda: tools.childCount == 1
             and descendant(tools.getChildAtIndex(0), pyatspi.ROLE_MENU_ITEM, "Importa record"))
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    wait_for("the menu to close", lambda: tools.childCount == 0)

    # The dialog window is named by what it shows.
    press(descendant(main_window, pyatspi.ROLE_PUSH_BUTTON, "Help"))
    wait_for("the help page, a dialog", lambda: window(app, pyatspi.ROLE_DIALOG, "Guida"))
    print(f"found both windows, {len(MAIN_WINDOW_BUTTONS)} buttons, the find box, the marquee, a message box,"
          f" {len(columns)} columns and {rows} rows with their groups, the Tools menu and the help page")

    press(descendant(main_window, pyatspi.ROLE_PUSH_BUTTON, "Esce dal programma"))


if __name__ == "__main__":
    main()
