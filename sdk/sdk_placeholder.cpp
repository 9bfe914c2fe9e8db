// The service stand-ins are added here as they are built.
