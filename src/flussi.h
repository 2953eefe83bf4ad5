#pragma once

// Il dialogo sullo standard input, l'uscita e gli errori del processo.
// I flussi hanno buffer propri sulle chiamate del sistema, così:
// - una lettura non riuscita (per esempio da una cartella, o con lo
//   standard input chiuso) rende il flusso d'ingresso bad() e si distingue
//   dalla fine dell'ingresso;
// - ogni svuotamento di un buffer è una sola scrittura completa, e una
//   scrittura non riuscita rende il flusso bad().
// Restituisce lo stato di uscita del dialogo.
int DialogoStandard();
