/*
 * Holds the built-in manual in Spanish as one constant list of sections, each made of a short
 * symbol name, a title and its entries. An entry pairs an optional example, a phrase to say or a
 * key to press, with its explanation; nullptr in the first place means there is no example.
 * HandbuchBau::baue turns the nested literals into the list on the first call, and later calls
 * hand out that same list. The wording is fixed at compile time, so key names, settings paths and
 * colours in it are plain prose that follows no setting at run time.
 */
#include "VokamiCore/Texte/Handbuch/Handbuch.h"
#include "VokamiCore/Texte/Handbuch/HandbuchBau.h"

namespace HandbuchES {

// Takes no language argument: a caller picks Spanish by calling the function of this namespace,
// and HandbuchFR offers one with the same signature. Both lists have the same twelve sections in
// the same order, with equal symbol names and equal numbers of entries; "bolt", for example, has
// seven in each, the first and the last without an example. The compiler does not compare them, so
// a section or entry that is added, moved or dropped here has to be changed in the French list too
// if the two are to stay parallel.
const QList<HandbuchAbschnitt>& abschnitte() {
    // Neighbouring literals are joined by the compiler without a separator, so a piece that ends
    // in mid-sentence carries its own trailing space: "...un cursor. " and "Dos teclas, dos
    // modos." become "...un cursor. Dos teclas, dos modos." The comma is what separates an example
    // from its explanation. In {"nuevo párrafo", "Inserta un salto de línea."} leaving it out
    // would still give valid literals, but melted into a single string. Accents, «» and → stand
    // directly in the source, so the file has to stay UTF-8.
    static const QList<HandbuchAbschnitt> a = HandbuchBau::baue({
        {"sparkles",
         "Primeros pasos",
         {
             {nullptr, "vokami escribe lo que dices, en cualquier sitio donde parpadee un cursor. "
                       "Dos teclas, dos modos."},
             {"Ctrl izquierdo", "Dictado: hablas → se inserta el texto limpio."},
             {"Ctrl derecho", "Acción: aplica una orden al texto seleccionado / a la página."},
             {"Mantener", "Tecla pulsada = grabar; al soltarla, listo (pulsar para hablar)."},
             {"Doble toque",
              "Manos libres: la grabación sigue sin mantener la tecla; otro toque la detiene."},
             {"Esc",
              "Cancela al instante cualquier grabación o procesamiento: no se inserta nada."},
         }},
        {"mic",
         "Dictado",
         {
             {nullptr, "Pulsa la tecla de dictado, habla con naturalidad y suéltala. vokami lo "
                       "pule: quita muletillas, corrige lapsus y pone la puntuación."},
             {nullptr, "El estilo de escritura (p. ej. natural, breve, formal, profesional) se "
                       "elige en Ajustes → Estilo de escritura."},
             {nullptr, "Si te corriges mientras hablas («no, mejor el martes»), solo cuenta la "
                       "versión corregida."},
             {nullptr, "Modo portapapeles (Ajustes → Comportamiento): el resultado también se "
                       "queda en el portapapeles."},
         }},
        {"text.alignleft",
         "Dictar formato",
         {
             {"nuevo párrafo", "Inserta un salto de línea."},
             {"lista / viñetas", "Convierte lo que has dicho en una lista con viñetas."},
             {"coma · punto · dos puntos · signo de interrogación",
              "Pone el signo correspondiente en lugar de escribir su nombre."},
             {nullptr, "Si enumeras varias cosas, vokami lo reconoce como lista y le pone encima "
                       "un título adecuado (p. ej. «Lista de la compra»)."},
         }},
        {"globe",
         "Traducir al dictar",
         {
             {"traduce al alemán, …", "Di un idioma de destino al principio → el resto se inserta "
                                      "traducido con naturalidad."},
             {"en francés: la cita no me viene bien",
              "Funciona con cualquier idioma: «en francés», «al japonés»…"},
             {nullptr,
              "Sin indicar un idioma, sigue siendo un dictado normal: no se traduce nada."},
         }},
        {"pencil.and.outline",
         "Cambiar texto seleccionado",
         {
             {nullptr, "Selecciona texto → tecla de acción (Ctrl derecho) → di el cambio. vokami "
                       "revisa la selección y la sustituye en su sitio."},
             {"hazlo más formal", "Eleva el tono."},
             {"hazlo más corto", "Condensa sin perder contenido."},
             {"corrige la gramática", "Pule ortografía y gramática."},
             {"tradúcelo al inglés", "Traduce la selección."},
             {nullptr, "La tecla de dictado no cambia: siempre inserta solo tu dictado."},
         }},
        {"bolt",
         "Acciones",
         {
             {nullptr, "Tecla de acción (Ctrl derecho): aplica una orden al contexto: el texto "
                       "seleccionado o, si no hay, automáticamente el punto con el foco / la "
                       "página del navegador / una captura de pantalla."},
             {"resume esto", "Resumen breve en la ventana de notas."},
             {"conviértelo en un correo", "Redacta un correo a partir del contexto."},
             {"traduce al inglés", "Traduce el contexto."},
             {"resume la página",
              "Lee la página entera (texto completo) en el navegador y la resume."},
             {"haz una captura y lee esto",
              "Fuerza captura de pantalla + reconocimiento de texto (OCR)."},
             {nullptr, "Los comandos propios con activadores fijos se configuran en Ajustes → "
                       "Comandos propios."},
         }},
        {"arrowshape.turn.up.left",
         "Responder",
         {
             {nullptr, "En modo acción, responde al mensaje que tienes en pantalla: vokami lo toma "
                       "como contexto y adapta el tono."},
             {"responde: di que sí, pero no antes del lunes",
              "Escribe una respuesta adecuada con esa intención."},
             {"rechaza con educación", "Una negativa cortés en el tono del mensaje."},
         }},
        {"cross.case",
         "Perfiles",
         {
             {nullptr, "Ajustes → Estilo de escritura → Perfil: adapta vocabulario, estilo y "
                       "formato a tu especialidad."},
             {"Medicina",
              "Se conservan la estructura del informe, los términos técnicos y las abreviaturas."},
             {"Derecho", "Formal; artículos y números de expediente, exactos."},
             {"Desarrollo",
              "Los términos técnicos en inglés y los identificadores de código quedan intactos."},
         }},
        {"text.badge.plus",
         "Bloques de texto",
         {
             {nullptr, "Ajustes → Bloques de texto: guarda un activador y un texto fijo. Di el "
                       "activador y el texto se inserta tal cual."},
             {"saludo", "→ p. ej. «Estimados señores:»."},
             {nullptr, "Puedes seguir dictando justo después: el resto se añade limpiamente."},
         }},
        {"slider.horizontal.3",
         "Tono según la app (automático)",
         {
             {nullptr, "vokami detecta la app en la que escribes y adapta el tono, sin que tengas "
                       "que cambiar nada."},
             {"Chat (Slack, Telegram…)", "Informal y breve."},
             {"Correo (Thunderbird, Evolution…)", "Cortés y completo."},
             {"Terminal / editor", "Escueto y técnico."},
             {nullptr, "Solo se aplica con el estilo «Normal» y sin perfil. Se puede desactivar en "
                       "Ajustes → Comportamiento."},
         }},
        {"character.book.closed",
         "Vocabulario y comandos propios",
         {
             {nullptr, "Ajustes → Vocabulario: nombres, términos técnicos, empresas; vokami los "
                       "reconoce y los escribe con más fiabilidad."},
             {nullptr, "Ajustes → Comandos propios: tus propios activadores de acción con un "
                       "prompt fijo (p. ej. «Tweet», «Viñetas»)."},
         }},
        {"lightbulb",
         "Consejos",
         {
             {"Icono de la bandeja", "Abre el historial desde su panel: todo lo que has dicho y "
                                     "cada resultado, con insertar/copiar."},
             {nullptr, "El color del HUD indica el modo: azul = dictado, rojo = acción."},
             {nullptr, "En un juego a pantalla completa, todos los atajos se desactivan "
                       "automáticamente (modo juego)."},
             {nullptr,
              "Si no dices nada, no se inserta nada: nada de texto aleatorio en silencio."},
         }},
    });
    // The reference points to the function's static list, so it stays valid after the call and
    // nobody has to free it. C++ runs the initialisation of such a static once, even if two
    // threads make the first call together; the others wait until the list is complete. Nothing
    // changes it afterwards, which lets readers share it without a lock. It stays Spanish whatever
    // the interface language becomes later, so code that reacts to a language change has to fetch
    // the other list instead of keeping this reference.
    return a;
}

} // namespace HandbuchES
