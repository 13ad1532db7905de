#include "ui/dialog/help_page.h"

// The section after the closing tags is shown all the same, at the end of the page.
const char HelpText[] = R"(<html>
<head>
<style type="text/css">
body { background-color: #9c6; }
</style>
</head>
<body>
<h3>Quibro - Rubrica</h3>
<p>Quibro rubrica è offerto gratuitamente dal progetto "Quibro". Le novità e le nuove versioni
sono annunciate sulla pagina web del progetto, che si apre con un clic sulla scritta che scorre
in alto a destra, oppure da qui:
<a href="https://example.org/" target="_blank">https://example.org/</a></p>
<p>Il programma fa comporre i numeri di telefono al servizio di telefonia del desktop, invia mail
con il proprio programma di posta ai contatti marcati come destinatari e divide i contatti in
gruppi scelti liberamente dall'utente.</p>
<p>I dati sono memorizzati in forma mescolata, che non si legge a colpo d'occhio con un normale
editor, e la rubrica può essere protetta da una password, che impedisce di aprirla con questo
programma. Non è però una cifratura: chi può leggere i file può ricavarne i dati, password
compresa. Tenete i file dove altri non possono arrivare.<br>
Il programma non tiene impostazioni né altri dati oltre alle rubriche: usa i file .pab della
cartella da cui viene avviato, che può stare anche su una chiavetta USB.</p>
<hr>
<p> Note di utilizzo:</p>
<h4 align="center">Visualizzazione completa del record</h4>
<p>Fare doppio clic sulla tabella dei record.</p>
<h4 align="center">Eliminazione record</h4>
<p>Un record si elimina con il tasto destro del mouse. Da quel momento non viene più caricato,
a meno che non sia abilitata la casella "Visualizzo testi cestinati". Per eliminarlo
definitivamente, spuntare l'opzione di svuotamento del cestino prima di aprire il file.</p>
<h4 align="center">Ricerca record</h4>
<p>Scrivere parte del nome o del cognome (non entrambi) nella casella "find": i record trovati
sono mostrati in cima alla tabella.</p>
<h4 align="center">Password</h4>
<p>Per fare a meno della password, alla creazione della rubrica cancellare soltanto la casella
"Password". La password si può cambiare o togliere in seguito dal menu Tools.</p>
<h4 align="center">Importazione / esportazione record:</h4>
<p>I record si possono scambiare con altri programmi attraverso un file di scambio, i cui campi,
nell'ordine della scheda di inserimento, sono separati da "|". Per vedere il formato esatto
provare un'esportazione. <b>I record uguali non vengono importati.</b></p>
<h4 align="center">vCard, CSV e sincronizzazione</h4>
<p>"Esporta vCard..." nel menu Tools scrive i contatti in un file .vcf che telefoni e altre
rubriche leggono (vCard 3.0, proposta per prima, è quella che i telefoni leggono meglio).
"Importa vCard / CSV..." aggiunge i contatti di un file vCard o di un file CSV esportato da una
posta web o da un'altra rubrica; i contatti uguali a quelli già presenti non vengono aggiunti.
Un numero troppo lungo per il suo campo non viene mai tagliato: si scrive senza spazi, o senza
+39 se è italiano ("+39 347 123 4567" diventa "3471234567"), altrimenti resta intero fra i
campi aggiuntivi. Alla fine una finestra dice che cosa è stato aggiunto e, motivo per motivo,
che cosa è stato tagliato, cambiato o lasciato fuori; "Salva elenco..." ne scrive l'elenco in
un file di testo.<br>
"Sincronizza..." tiene la rubrica al passo con una cartella di file vCard, uno per contatto,
che un programma come vdirsyncer tiene al passo con un server CardDAV: le modifiche di ciascuna
parte passano all'altra. Se un contatto è cambiato da entrambe le parti si tengono le due
versioni: quella della cartella diventa un contatto nuovo, con un campo che dice da dove viene
e quando.</p>
</body>
</html>
<h4 align="center">Invio e-mail</h4>
<p>Selezionare gli indirizzi, marcarli con il tasto destro del mouse e avviare l'invio con il
pulsante della mail a sinistra.</p>
)";
