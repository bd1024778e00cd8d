import { Component, type ErrorInfo, type ReactNode } from "react";
import { type ErrorDetail, errorDetail, logCrash } from "./error-detail";

interface Props {
  /** Names the boundary in the log. */
  scope: string;
  fallback: (detail: ErrorDetail) => ReactNode;
  children: ReactNode;
}

/** Draws the fallback in place of children that threw, until the page is reloaded. */
export class ErrorBoundary extends Component<Props, { detail?: ErrorDetail }> {
  override state: { detail?: ErrorDetail } = {};

  static getDerivedStateFromError(thrown: unknown) {
    return { detail: errorDetail(thrown) };
  }

  override componentDidCatch(thrown: unknown, { componentStack }: ErrorInfo) {
    const detail = errorDetail(thrown, componentStack);
    logCrash(this.props.scope, detail);
    this.setState({ detail });
  }

  override render() {
    return this.state.detail ? this.props.fallback(this.state.detail) : this.props.children;
  }
}
