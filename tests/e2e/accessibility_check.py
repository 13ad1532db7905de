"""Looks at the running program through AT-SPI, as a screen reader would: the main window's
buttons by role and name, the chooser's book, and after "Apri rubrica" is pressed through the
accessibility interface the table's columns and rows. Ends the program with its exit button.
Exits non-zero, naming what it missed, when something is not there.

Usage: accessibility_check.py BOOK ROWS SURNAME
  BOOK     the book file in the program's directory
  ROWS     how many contacts the book shows
  SURNAME  the surname of one of them
"""
import sys
import time

import pyatspi

# Seconds for each thing to appear: the program and the accessibility bus start at their own pace.
WAIT = 20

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


def press(control):
    control.queryAction().doAction(0)


def main():
    book, rows, surname = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    desktop = pyatspi.Registry.getDesktop(0)
    app = wait_for("the application", lambda: child_named(desktop, "Quibro rubrica"))
    main_window = wait_for("the main window", lambda: child_named(app, "Quibro - rubrica"))
    for name in MAIN_WINDOW_BUTTONS:
        wait_for(f'the button "{name}"', lambda: descendant(main_window, pyatspi.ROLE_PUSH_BUTTON, name))
    wait_for("the find box", lambda: descendant(main_window, pyatspi.ROLE_TEXT, "Find"))
    table = wait_for("the table", lambda: descendant(main_window, pyatspi.ROLE_TABLE, "Contatti")).queryTable()
    columns = [table.getColumnDescription(c) for c in range(table.nColumns)]
    if columns != COLUMNS:
        sys.exit(f"the table's columns read {columns}")

    dialog = wait_for("the dialog window", lambda: child_named(app, "Form2"))
    wait_for(f"the book {book}", lambda: descendant(dialog, pyatspi.ROLE_RADIO_BUTTON, book))
    press(wait_for('the button "Apri rubrica"', lambda: descendant(dialog, pyatspi.ROLE_PUSH_BUTTON, "Apri rubrica")))
    wait_for(f"{rows} rows in the table", lambda: table.nRows == rows)
    surnames = [table.getAccessibleAt(r, 0).name for r in range(rows)]
    if surname not in surnames:
        sys.exit(f"no row of {surname} among {surnames}")
    wait_for("the book's name in the main window's title", lambda: book in main_window.name)
    print(f"found {len(MAIN_WINDOW_BUTTONS)} buttons, the find box, {len(columns)} columns and {rows} rows")

    press(descendant(main_window, pyatspi.ROLE_PUSH_BUTTON, "Esce dal programma"))


if __name__ == "__main__":
    main()
