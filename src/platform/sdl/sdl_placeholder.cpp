// Placeholder until the SDL platform is built.
