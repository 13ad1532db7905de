#pragma once

// The object names of the windows' controls: the names tests find a control by. They keep the
// spellings the windows have always had, so that scripts written against them still work.
namespace ObjectName {

// The main window and its tool bars.
inline constexpr char MainWindow[] = "Form1";
inline constexpr char TopBar[] = "ToolBar2";
inline constexpr char LeftBar[] = "ToolBar1";
inline constexpr char ToolsButton[] = "ToolButton3";
inline constexpr char HelpButton[] = "ToolButton2";
inline constexpr char FindBox[] = "l_Find";
inline constexpr char FindButton[] = "B_find";
inline constexpr char Marquee[] = "PaintBox1";
inline constexpr char MarqueeTimer[] = "Timer1";
inline constexpr char NewContactButton[] = "TB_new_rec";
inline constexpr char MailButton[] = "TB_mail";
inline constexpr char DialPhoneButton[] = "TB_kill";
inline constexpr char DialMobileButton[] = "ToolButton1";
inline constexpr char ChooserButton[] = "TB_apre";
inline constexpr char QuitButton[] = "TB_esce";
inline constexpr char ContactView[] = "lv";

// The "Tools" menu.
inline constexpr char ToolsMenu[] = "Pop_tool";
inline constexpr char ImportExchangeAction[] = "Importarecord1";
inline constexpr char ExportExchangeAction[] = "Esportarecord1";
inline constexpr char ExportCardsAction[] = "EsportavCard1";
inline constexpr char FindDuplicatesAction[] = "findDuplicatesAction";
inline constexpr char ImportCardsAction[] = "ImportavCard1";
inline constexpr char SyncAction[] = "Sincronizza1";
inline constexpr char ChangePasswordAction[] = "Cambiopassword2";
inline constexpr char GroupNamesAction[] = "Nomigruppi1";

// The table's menu.
inline constexpr char ContactMenu[] = "AdrBookPopupMenu";
inline constexpr char NewContactAction[] = "Newuser3";
inline constexpr char TrashAction[] = "cancella";
inline constexpr char DetailsAction[] = "Properties3";
inline constexpr char MarkMailToAction[] = "Inviamail1";
inline constexpr char MarkMailCcAction[] = "Inviamailcc1";
inline constexpr char MarkMailBccAction[] = "Inviamailccn1";

// The dialog window and its chooser.
inline constexpr char DialogWindow[] = "Form2";
inline constexpr char ChooserPanel[] = "P_create";
inline constexpr char CreateButton[] = "B_crea";
inline constexpr char OpenButton[] = "B_apri";
inline constexpr char DeleteButton[] = "B_elimina";
inline constexpr char BookList[] = "RG_file";
inline constexpr char HideTrashButton[] = "RadioButton2";
inline constexpr char ShowTrashButton[] = "RB_cest_ok";
inline constexpr char EmptyTrashButton[] = "RB_svuota";

// The chooser's password panel.
inline constexpr char PasswordPanel[] = "P_pass";
inline constexpr char BookNameBox[] = "E_nome";
inline constexpr char PasswordBox[] = "E_pass";
inline constexpr char RepeatPasswordBox[] = "E_pass2";
inline constexpr char MaskPasswordBox[] = "CB_mask";
inline constexpr char OkButton[] = "B_new";
inline constexpr char AbortButton[] = "B_abort";

// The other panels of the dialog window.
inline constexpr char HelpPage[] = "WB1";
inline constexpr char GroupPanel[] = "P_gruppi";
inline constexpr char DuplicatePanel[] = "duplicatePanel";
inline constexpr char GroupSelector[] = "CB_gruppi";
inline constexpr char GroupNameBox[] = "L_gruppi";
inline constexpr char ApplyGroupNameButton[] = "BitBtn2";
inline constexpr char CloseGroupNamesButton[] = "SpeedButton2";

// The record editor, its main fields and extra fields in the order the record keeps them.
inline constexpr char RecordEditor[] = "P_new_rec";
inline constexpr char MainFields[][10] = { "L_cognome", "L_nome", "L_tel", "L_cel", "L_fax", "L_mail" };
inline constexpr char ExtraFields[][8] = { "L_tel2", "L_tel3", "L_tel4", "L_tel5", "L_mail2", "L_note" };
inline constexpr char CaptionBox[] = "l_didascalia";
// A labelled box's caption is named as the box with this after it.
inline constexpr char LabelSuffix[] = "Label";
inline constexpr char ApplyCaptionButton[] = "SpeedButton1";
inline constexpr char CancelButton[] = "BitBtn1";
inline constexpr char SaveButton[] = "B_new_rec";
inline constexpr char CounterLabel[] = "l_num";
inline constexpr char Separator[] = "Bevel1";

} // namespace ObjectName
