#pragma once

// The dialog window's command numbers, carried by its controls as their Tag and run by vari.
enum class DialogCommand {
    PrepareCreate = 1, // B_crea
    OpenChosenBook = 2, // B_apri
    DeleteChosenBook = 3, // B_elimina
    AbortPassword = 4, // B_abort
    ConfirmPassword = 5, // B_new
    NameBoxFocused = 6, // E_nome
    PasswordBoxFocused = 7, // E_pass
    RepeatBoxFocused = 8, // E_pass2
    FirstExtraFocused = 20, // L_tel2; the extra fields follow up to LastExtraFocused
    LastExtraFocused = 25, // L_note
    SaveContact = 39, // B_new_rec
    CancelContact = 40, // BitBtn1
    ApplyCaption = 41, // SpeedButton1
    ApplyGroupName = 50, // BitBtn2
    GroupSelectorChanged = 51, // CB_gruppi
    CloseGroupNames = 52, // SpeedButton2
};
