#pragma once

// An event between pipeline states (see naechster() in AppZustand.h).
enum class AppEreignis { aufnahmeGestartet, aufnahmeGestoppt, textErhalten, fertig, fehler };
