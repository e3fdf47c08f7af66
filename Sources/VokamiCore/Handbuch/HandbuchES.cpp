/*
 * Provides the Spanish version of the manual, stored as literals in a nested list and returned by
 * const reference. Sections and entries stand in the same order as in the other three languages
 * and use the same icon keys, so a position in one table corresponds to that position in another.
 * Headings, labels and texts are adapted and not translated word for word, as the examples for
 * spoken commands show. The list comes into being on the first call and is kept until the program
 * ends. Neither the current locale nor any setting is consulted, so the caller decides when
 * Spanish is wanted.
 */
#include "VokamiCore/Handbuch/Handbuch.h"

namespace HandbuchES {

// Hands out the one Spanish table, building it on the first call. The signature equals that of the
// functions in the other language namespaces, so a caller can choose between them with a switch or
// a conditional expression and treat the result alike. Because the names are identical, calls
// should be qualified with the namespace; bringing two of these namespaces in with using
// directives would make a plain abschnitte() ambiguous. The result needs no null or emptiness
// check, since the initialiser fills it with fixed content before the first return.
const QList<HandbuchAbschnitt>& abschnitte() {
    // Example commands are chosen to make sense for a Spanish speaker: under "Traducir al dictar"
    // the targets are German, French and Japanese, where the German and English tables use Spanish
    // in the first example. Copying an example across unchanged could tell the user to translate
    // Spanish into Spanish. QStringLiteral turns each text into UTF-16 data at compile time, so
    // the source has to stay UTF-8 for "párrafo" or "«Normal»" to come out right. The guillemets
    // are ordinary characters and need no escaping, unlike a straight double quote, which would
    // end the literal.
    static const QList<HandbuchAbschnitt> a{
        {QStringLiteral("sparkles"),
         QStringLiteral("Primeros pasos"),
         {
             {std::nullopt, QStringLiteral("vokami escribe lo que dices, en cualquier sitio donde "
                                           "parpadee un cursor. Dos teclas, dos modos.")},
             {QStringLiteral("Ctrl izquierdo"),
              QStringLiteral("Dictado: hablas → se inserta el texto limpio.")},
             {QStringLiteral("Ctrl derecho"),
              QStringLiteral("Acción: aplica una orden al texto seleccionado / a la página.")},
             {QStringLiteral("Mantener"),
              QStringLiteral("Tecla pulsada = grabar; al soltarla, listo (pulsar para hablar).")},
             {QStringLiteral("Doble toque"),
              QStringLiteral("Manos libres: la grabación sigue sin mantener la tecla; otro toque "
                             "la detiene.")},
             {QStringLiteral("Esc"),
              QStringLiteral(
                  "Cancela al instante cualquier grabación o procesamiento: no se inserta nada.")},
         }},
        {QStringLiteral("mic"),
         QStringLiteral("Dictado"),
         {
             {std::nullopt,
              QStringLiteral("Pulsa la tecla de dictado, habla con naturalidad y suéltala. vokami "
                             "lo pule: quita muletillas, corrige lapsus y pone la puntuación.")},
             {std::nullopt,
              QStringLiteral("El estilo de escritura (p. ej. natural, breve, formal, profesional) "
                             "se elige en Ajustes → Estilo de escritura.")},
             {std::nullopt, QStringLiteral("Si te corriges mientras hablas («no, mejor el "
                                           "martes»), solo cuenta la versión corregida.")},
             {std::nullopt, QStringLiteral("Modo portapapeles (Ajustes → Comportamiento): el "
                                           "resultado también se queda en el portapapeles.")},
         }},
        {QStringLiteral("text.alignleft"),
         QStringLiteral("Dictar formato"),
         {
             {QStringLiteral("nuevo párrafo"), QStringLiteral("Inserta un salto de línea.")},
             {QStringLiteral("lista / viñetas"),
              QStringLiteral("Convierte lo que has dicho en una lista con viñetas.")},
             {QStringLiteral("coma · punto · dos puntos · signo de interrogación"),
              QStringLiteral("Pone el signo correspondiente en lugar de escribir su nombre.")},
             {std::nullopt,
              QStringLiteral("Si enumeras varias cosas, vokami lo reconoce como lista y le pone "
                             "encima un título adecuado (p. ej. «Lista de la compra»).")},
         }},
        {QStringLiteral("globe"),
         QStringLiteral("Traducir al dictar"),
         {
             {QStringLiteral("traduce al alemán, …"),
              QStringLiteral("Di un idioma de destino al principio → el resto se inserta traducido "
                             "con naturalidad.")},
             {QStringLiteral("en francés: la cita no me viene bien"),
              QStringLiteral("Funciona con cualquier idioma: «en francés», «al japonés»…")},
             {std::nullopt,
              QStringLiteral(
                  "Sin indicar un idioma, sigue siendo un dictado normal: no se traduce nada.")},
         }},
        {QStringLiteral("pencil.and.outline"),
         QStringLiteral("Cambiar texto seleccionado"),
         {
             {std::nullopt,
              QStringLiteral("Selecciona texto → tecla de acción (Ctrl derecho) → di el cambio. "
                             "vokami revisa la selección y la sustituye en su sitio.")},
             {QStringLiteral("hazlo más formal"), QStringLiteral("Eleva el tono.")},
             {QStringLiteral("hazlo más corto"), QStringLiteral("Condensa sin perder contenido.")},
             {QStringLiteral("corrige la gramática"),
              QStringLiteral("Pule ortografía y gramática.")},
             {QStringLiteral("tradúcelo al inglés"), QStringLiteral("Traduce la selección.")},
             {std::nullopt,
              QStringLiteral("La tecla de dictado no cambia: siempre inserta solo tu dictado.")},
         }},
        {QStringLiteral("bolt"),
         QStringLiteral("Acciones"),
         {
             {std::nullopt,
              QStringLiteral("Tecla de acción (Ctrl derecho): aplica una orden al contexto: el "
                             "texto seleccionado o, si no hay, automáticamente el punto con el "
                             "foco / la página del navegador / una captura de pantalla.")},
             {QStringLiteral("resume esto"),
              QStringLiteral("Resumen breve en la ventana de notas.")},
             {QStringLiteral("conviértelo en un correo"),
              QStringLiteral("Redacta un correo a partir del contexto.")},
             {QStringLiteral("traduce al inglés"), QStringLiteral("Traduce el contexto.")},
             {QStringLiteral("resume la página"),
              QStringLiteral("Lee la página entera (texto completo) en el navegador y la resume.")},
             {QStringLiteral("haz una captura y lee esto"),
              QStringLiteral("Fuerza captura de pantalla + reconocimiento de texto (OCR).")},
             {std::nullopt, QStringLiteral("Los comandos propios con activadores fijos se "
                                           "configuran en Ajustes → Comandos propios.")},
         }},
        {QStringLiteral("arrowshape.turn.up.left"),
         QStringLiteral("Responder"),
         {
             {std::nullopt,
              QStringLiteral("En modo acción, responde al mensaje que tienes en pantalla: vokami "
                             "lo toma como contexto y adapta el tono.")},
             {QStringLiteral("responde: di que sí, pero no antes del lunes"),
              QStringLiteral("Escribe una respuesta adecuada con esa intención.")},
             {QStringLiteral("rechaza con educación"),
              QStringLiteral("Una negativa cortés en el tono del mensaje.")},
         }},
        {QStringLiteral("cross.case"),
         QStringLiteral("Perfiles"),
         {
             {std::nullopt, QStringLiteral("Ajustes → Estilo de escritura → Perfil: adapta "
                                           "vocabulario, estilo y formato a tu especialidad.")},
             {QStringLiteral("Medicina"),
              QStringLiteral("Se conservan la estructura del informe, los términos técnicos y las "
                             "abreviaturas.")},
             {QStringLiteral("Derecho"),
              QStringLiteral("Formal; artículos y números de expediente, exactos.")},
             {QStringLiteral("Desarrollo"),
              QStringLiteral("Los términos técnicos en inglés y los identificadores de código "
                             "quedan intactos.")},
         }},
        {QStringLiteral("text.badge.plus"),
         QStringLiteral("Bloques de texto"),
         {
             {std::nullopt,
              QStringLiteral("Ajustes → Bloques de texto: guarda un activador y un texto fijo. Di "
                             "el activador y el texto se inserta tal cual.")},
             {QStringLiteral("saludo"), QStringLiteral("→ p. ej. «Estimados señores:».")},
             {std::nullopt,
              QStringLiteral(
                  "Puedes seguir dictando justo después: el resto se añade limpiamente.")},
         }},
        {QStringLiteral("slider.horizontal.3"),
         QStringLiteral("Tono según la app (automático)"),
         {
             {std::nullopt, QStringLiteral("vokami detecta la app en la que escribes y adapta el "
                                           "tono, sin que tengas que cambiar nada.")},
             {QStringLiteral("Chat (Slack, Telegram…)"), QStringLiteral("Informal y breve.")},
             {QStringLiteral("Correo (Thunderbird, Evolution…)"),
              QStringLiteral("Cortés y completo.")},
             {QStringLiteral("Terminal / editor"), QStringLiteral("Escueto y técnico.")},
             {std::nullopt, QStringLiteral("Solo se aplica con el estilo «Normal» y sin perfil. Se "
                                           "puede desactivar en Ajustes → Comportamiento.")},
         }},
        {QStringLiteral("character.book.closed"),
         QStringLiteral("Vocabulario y comandos propios"),
         {
             {std::nullopt,
              QStringLiteral("Ajustes → Vocabulario: nombres, términos técnicos, empresas; vokami "
                             "los reconoce y los escribe con más fiabilidad.")},
             {std::nullopt,
              QStringLiteral("Ajustes → Comandos propios: tus propios activadores de acción con un "
                             "prompt fijo (p. ej. «Tweet», «Viñetas»).")},
         }},
        {QStringLiteral("lightbulb"),
         QStringLiteral("Consejos"),
         {
             {QStringLiteral("Icono de la bandeja"),
              QStringLiteral("Abre el historial desde su panel: todo lo que has dicho y cada "
                             "resultado, con insertar/copiar.")},
             {std::nullopt,
              QStringLiteral("El color del HUD indica el modo: azul = dictado, rojo = acción.")},
             {std::nullopt, QStringLiteral("En un juego a pantalla completa, todos los atajos se "
                                           "desactivan automáticamente (modo juego).")},
             {std::nullopt,
              QStringLiteral(
                  "Si no dices nada, no se inserta nada: nada de texto aleatorio en silencio.")},
         }},
    };
    // Callers receive the shared object and not a snapshot, which makes repeated calls cheap:
    // opening the manual ten times still builds the list once. They do not own it and must not
    // delete it through a pointer. Storing the reference, or a pointer to a section, is fine while
    // the program runs; a by-value copy is worth taking where the receiver wants to filter or
    // reorder entries, because this list is const and stays in the order written above.
    return a;
}

} // namespace HandbuchES
