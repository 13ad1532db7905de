#include "ui/dialog/number_fields.h"

#include "base/phone_number.h"
#include "ui/platform/prompts.h"
#include "ui/widgets/limited_edit.h"

QString RefusedNumberMessage(const QString& field, int width, const QString& number)
{
    QString text
        = QString::fromUtf8("Il campo \"%1\" tiene %2 caratteri: numero non inserito.").arg(field).arg(width);
    const FittedNumber fitted = FitNumber(number.toStdString(), static_cast<std::size_t>(width));
    if (fitted.How == FittedNumber::National)
        text += QString::fromUtf8("\nLa forma nazionale, senza +39, ci sta: %1")
                    .arg(QString::fromStdString(fitted.Text));
    else if (fitted.How == FittedNumber::Compacted)
        text += QString::fromUtf8("\nSenza spazi né segni ci sta: %1")
                    .arg(QString::fromStdString(fitted.Text));
    return text;
}

void ExplainRefusedNumbers(LimitedEdit* box, const QString& field, int width, Prompts& prompts)
{
    QObject::connect(box, &LimitedEdit::Refused, box, [field, width, &prompts](const QString& edited) {
        prompts.Message(RefusedNumberMessage(field, width, edited));
    });
}
