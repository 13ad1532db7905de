/*
 * Keeps telephone numbers whole where a box is narrower than the number. TakeWholeNumbers lets a
 * box be typed into freely and answers a refused text with a message, while FitNumbersForSave
 * shortens or rejects what is left in the boxes when a contact is saved. Both rely on FitNumber to
 * find a shorter form, and both tell the user through Prompts.
 */
#include "ui/dialog/number_fields.h"

#include "base/phone_number.h"
#include "ui/dialog/panel_controls.h"
#include "ui/platform/prompts.h"
#include "ui/widgets/limited_edit.h"

#include <QStringList>

QString RefusedNumberMessage(const QString& field, int width, const QString& number)
{
    QString text
        = QString::fromUtf8("Il campo \"%1\" tiene %2 caratteri: numero non inserito.").arg(field).arg(width);
    // When neither shorter form fits, the text ends after its first sentence, with no suggestion.
    const FittedNumber fitted = FitNumber(number.toStdString(), static_cast<std::size_t>(width));
    if (fitted.How == FittedNumber::National)
        text += QString::fromUtf8("\nLa forma nazionale, senza +39, ci sta: %1")
                    .arg(QString::fromStdString(fitted.Text));
    else if (fitted.How == FittedNumber::Compacted)
        text += QString::fromUtf8("\nSenza spazi né segni ci sta: %1")
                    .arg(QString::fromStdString(fitted.Text));
    return text;
}

void TakeWholeNumbers(LimitedEdit* box, const QString& field, int width, Prompts& prompts)
{
    box->FreeTyping();
    // The box is the context object, so the connection ends with it. The caption and width are
    // copied, but prompts is held by reference and has to outlive the box.
    QObject::connect(box, &LimitedEdit::Refused, box, [field, width, &prompts](const QString& edited) {
        prompts.Message(RefusedNumberMessage(field, width, edited));
    });
}

// A box's number fitted to its width; as typed when it fits, whatever its characters.
static FittedNumber FittedText(const LabelledEdit* box)
{
    // "+39 347 123 4567" has 16 characters: it stays as written at a limit of 20, and goes to
    // FitNumber at a limit of 12.
    if (box->text().size() <= box->Limit())
        return { FittedNumber::AsWritten, box->text().toStdString() };
    return FitNumber(box->text().toStdString(), static_cast<std::size_t>(box->Limit()));
}

bool FitNumbersForSave(std::span<LabelledEdit* const> boxes, Prompts& prompts)
{
    QStringList written;
    for (const LabelledEdit* box : boxes) {
        const FittedNumber fitted = FittedText(box);
        if (fitted.How == FittedNumber::TooLong) {
            prompts.Message(QString::fromUtf8("Il numero del campo \"%1\" non ci sta nei suoi %2 caratteri, "
                                              "nemmeno senza spazi né +39: contatto non salvato.")
                                .arg(box->Caption())
                                .arg(box->Limit()));
            return false;
        }
        if (fitted.How != FittedNumber::AsWritten)
            written
                << QString::fromUtf8("\"%1\": %2").arg(box->Caption(), QString::fromStdString(fitted.Text));
    }
    // Only once every number fits, so that a refused save leaves the boxes as typed.
    for (LabelledEdit* box : boxes) {
        // The form is worked out again from the unchanged text, giving what the first pass found.
        // A text within its limit is not rewritten.
        if (box->text().size() > box->Limit())
            box->setText(QString::fromStdString(FittedText(box).Text));
    }
    if (!written.isEmpty())
        prompts.Message(QString::fromUtf8("Numeri scritti in forma più corta: %1").arg(written.join(", ")));
    return true;
}
